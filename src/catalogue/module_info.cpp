// Keeps the module library non-empty while its folder grows.
namespace vorna_catalogue_module { int linked = 1; }
