// The program entry: builds the application object and runs it. An access violation that
// escapes the run shows its message, then the program shuts down in order as far as it can
// (remembering the main window's place, closing the project, deleting its objects, leaving
// the object server, writing its settings) and ends with a non-zero exit code.
#include <windows.h>

#include "framework/faultguard.h"
#include "vantorapp.h"

namespace {

const int kExitAfterFault = 3;

const char kFaultText[] = "Closing Project!\nRe-Open Project to continue";
const char kFaultCaption[] = "Tessarun Project Error";

// The steps after a fault, each run apart: one that faults again is skipped.
void ShutDownAfterFault(VantorApp* application) {
    auto rememberPlace = [application] { application->SApplication::CanClose(); };
    RunGuardedCall(rememberPlace);
    auto closeProject = [application] { application->CloseProject(false); };
    RunGuardedCall(closeProject);
    auto terminate = [application] { application->TermInstance(kExitAfterFault); };
    RunGuardedCall(terminate);
    auto destroy = [application] { delete application; };
    RunGuardedCall(destroy);
}

void ShowFault() {
    MessageBoxA(nullptr, kFaultText, kFaultCaption, MB_OK);
}

} // namespace

int OwlMain(int, char*[]) {
    VantorApp* application = nullptr;
    auto make = [&application] { application = new VantorApp; };
    if (!RunGuardedCall(make)) {
        ShowFault();
        return kExitAfterFault;
    }
    int status = 0;
    auto run = [application, &status] { status = application->Run(); };
    if (!RunGuardedCall(run)) {
        ShowFault();
        ShutDownAfterFault(application);
        return kExitAfterFault;
    }
    delete application;
    return status;
}
