# The XMP parser's libFuzzer target, included by the fuzz folder's CMakeLists.txt (QUORVANE_FUZZ).
# Seeds: the stereo camera fixtures, made by tests/fixtures/xmp/make-fixtures.
quorvane_fuzz_target(fuzz_xmp_formation_parser XMPFormationParserFuzz.cpp quorvane_module)
