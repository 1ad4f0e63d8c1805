// The case window tests run offscreen with one application object, a language file of their
// own, an empty data home and the long-term thread pool; each test case runs in a process of
// its own.
#include "CaseWindowSupport.h"

#include "AnalysisDialogsSupport.h"

int main(int argc, char** argv) { return analysistest::RunWindowTests(argc, argv); }
