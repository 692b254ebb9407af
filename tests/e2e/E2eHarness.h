#pragma once
// Everything an end-to-end test uses: the real program run on an X server of the test's own
// (Xvfb with openbox as window manager), driven through xdotool as a user would, and what it
// shows read back from the screen.

#include "ChildProcess.h"
#include "ProgramTest.h"
#include "Processes.h"
#include "TestDisplay.h"
#include "TraceCheck.h"
#include "ViewColours.h"
#include "Waiting.h"
#include "WindowProbes.h"
