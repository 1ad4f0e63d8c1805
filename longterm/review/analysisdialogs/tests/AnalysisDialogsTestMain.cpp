// The analysis dialog tests run offscreen with one application object, a language file of
// their own and the long-term thread pool; each test case runs in a process of its own with an
// empty data home.
#include "AnalysisDialogsSupport.h"

int main(int argc, char** argv) { return analysistest::RunWindowTests(argc, argv); }
