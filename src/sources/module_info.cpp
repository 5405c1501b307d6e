// Keeps the module library non-empty while its folder grows.
namespace vorna_sources_module { int linked = 1; }
