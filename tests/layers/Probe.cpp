// Compiled with one layer's include path and a header forced in front (-include):
// the layer tests in CMakeLists.txt.
