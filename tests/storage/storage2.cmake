# Key-value boxes, play memory, favourites and history, live sources, small stores, cookie at rest.
vorna_add_test(NAME test_kv_boxes LABEL storage SOURCES kv_boxes.cpp LIBS vorna_storage)
