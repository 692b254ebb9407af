#include "app/KivrelApp.h"

// The one application object, made before main runs.
CKivrelApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
