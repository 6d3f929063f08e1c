// The test device of the printer object: a print setup that answers as the test says and hands
// out an enhanced-metafile device context, document and page calls that are recorded (each
// page starts with a page mark in the metafile) and may be made to fail, and the pages read
// back from the metafile once the printer object lets its device context go.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "apptools/printer.h"
#include "metafilepages.h"

namespace metafile = testkit::metafile;

namespace apptest {

class MetafileDevice : public VPrintDevice {
public:
    ~MetafileDevice();

    int RunSetup(HWND owner, uint32_t dialogFlags, int16_t orientation, HDC* dc) override;
    int StartDoc(HDC dc, const char* documentName) override;
    int StartPage(HDC dc) override;
    int EndPage(HDC dc) override;
    int EndDoc(HDC dc) override;
    int AbortDoc(HDC dc) override;
    void DeleteDC(HDC dc) override;

    // What the next setup answers: 1 confirmed, 0 cancelled, -1 no printer.
    int setupAnswer = 1;
    // The StartPage (counted from 1) that fails; 0 for none.
    int failingStartPage = 0;

    int setups = 0;
    HWND setupOwner = nullptr;
    uint32_t setupFlags = 0;
    int16_t setupOrientation = 0;
    std::vector<std::string> calls;    // "StartDoc <name>", "StartPage", "EndPage", "EndDoc", "AbortDoc"
    std::vector<metafile::Page> pages; // of the last device context let go

private:
    int startPages_ = 0;
    HDC open_ = nullptr;
};

} // namespace apptest
