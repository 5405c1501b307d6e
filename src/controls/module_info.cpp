// Keeps the module library non-empty while its folder grows.
namespace vorna_controls_module { int linked = 1; }
