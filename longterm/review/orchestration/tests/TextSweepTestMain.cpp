// The text sweep of the orchestration windows runs offscreen like the analysis dialog tests; each
// test selects the shipped language file it sweeps.
#include "AnalysisDialogsSupport.h"

int main(int argc, char** argv) { return analysistest::RunWindowTests(argc, argv); }
