# Key-value boxes, play memory, favourites and history, live sources, small stores, cookie at rest.
vorna_add_test(NAME test_kv_boxes LABEL storage SOURCES kv_boxes.cpp LIBS vorna_storage)
vorna_add_test(NAME test_mem_play_memory LABEL storage SOURCES mem_play_memory.cpp LIBS vorna_storage)
vorna_add_test(NAME test_fav_favorites LABEL storage SOURCES fav_favorites.cpp LIBS vorna_storage)
vorna_add_test(NAME test_live_sources LABEL storage SOURCES live_sources.cpp LIBS vorna_storage)
vorna_add_test(NAME test_small_stores LABEL storage SOURCES small_stores.cpp LIBS vorna_storage)
vorna_add_test(NAME test_cookie_at_rest LABEL storage SOURCES cookie_at_rest.cpp LIBS vorna_storage Qt6Keychain::Qt6Keychain)
# The same tests in a session without any bus: the real keyring backend finds no keyring.
vorna_add_test(NAME test_cookie_no_keyring LABEL storage SOURCES cookie_at_rest.cpp LIBS vorna_storage Qt6Keychain::Qt6Keychain
  ENV DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vorna-no-bus VORNA_KEYRING_READY=0 VORNA_NO_KEYRING=1)
