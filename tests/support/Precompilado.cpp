// The headers most tests read (GoogleTest, the Qt classes their windows and files use, the standard library),
// compiled once: every test target reads them from this target's precompiled header (see CMakeLists.txt).
