// VPrinter (class 0x0703, apptools.dll): prints a list of views (VView) as one document. It
// keeps the printer settings (the Windows default printer until the user picks another), runs
// the print setup dialog, opens the document and its pages, gives each view the body
// rectangle of every page, draws the page header and footer and shows a small progress
// dialog while it prints. The main program makes one printer object at start-up.
//
// Page layout, in device pixels: the body spans the page's width (HORZRES); it starts below
// the header (document name and view title when set, the date "month/day/year", one empty
// line: lines of the 12-point header font) and ends two lines of the 8-point footer font above
// the page's bottom (VERTRES). The footer holds the footer name at the left, "Page n" or
// "Page n" and the sub-page letter in the centre and "OLVARIS" at the right.
//
// Print answers 1 when every view was printed and 0 when nothing or not all was: the setup
// cancelled (no message), no printer or a document or page the printer refused (the owner is
// warned and the document aborted). The view list is empty when Print returns, on every path.
// Window thread only; Print does not return to the message loop while it prints.
#pragma once

#include <windows.h>

#include "apptools/view.h"
#include "objserver/classserver.h"
#include "objserver/metaclass.h"
#include "objserver/objects.h"

// Slot order is part of the interface: 0-2 are VObject's.
class VPrinter : public VObject {
public:
#pragma pack(push, 1)
    struct Ctor {
        VObject::Ctor Base;
        const char* FooterName; // printed at the left of every footer; may be null
    };
#pragma pack(pop)

    // Keeps a copy of the name printed in the header (none: no document name line).
    virtual void SetDocName(const char* name) = 0;
    // Ends the open page, starts the next and writes its body rectangle into body: 1, or 0
    // when the printer refused the page (the document is then aborted).
    virtual int NextPage(RECT* body) = 0;
    // The printer device context; none before the first successful setup.
    virtual HDC GetDC() = 0;
    // Appends the view to the list printed by the next Print (the host keeps owning it).
    virtual int AddView(VView* view) = 0;
    virtual int Print(HWND owner) = 0;
    // The print setup dialog over owner: 1 when the user confirmed it (a new device context
    // replaces the old one), 0 when cancelled or when there is no printer.
    virtual int Setup(HWND owner) = 0;
    // Forgets the chosen printer and takes the current default printer.
    virtual void Reset() = 0;
    // Draws the open page's header and footer.
    virtual void EndPrint(char subPageLetter) = 0;
    virtual VObject* Impl() = 0;
};

static_assert(offsetof(VPrinter::Ctor, FooterName) == 4 && sizeof(VPrinter::Ctor) == 8,
              "VPrinter::Ctor layout");

// The printer's device seam: what the printer object asks of the printer, so that tests can
// print into a metafile without a printer. The printer object uses the real printer until a
// device is set; the device must outlive its use by the printer object.
class VPrintDevice {
public:
    // Runs the print setup dialog over owner with the dialog flags and the page orientation
    // the printer object asks for: 1 and a new device context in *dc (the printer object
    // deletes it through DeleteDC) when confirmed, 0 when cancelled, -1 when it cannot run
    // (no printer).
    virtual int RunSetup(HWND owner, uint32_t dialogFlags, int16_t orientation, HDC* dc) = 0;
    // The GDI document and page calls: above 0 on success.
    virtual int StartDoc(HDC dc, const char* documentName) = 0;
    virtual int StartPage(HDC dc) = 0;
    virtual int EndPage(HDC dc) = 0;
    virtual int EndDoc(HDC dc) = 0;
    virtual int AbortDoc(HDC dc) = 0;
    virtual void DeleteDC(HDC dc) = 0;
};

// apptools.dll's export that sets (or, with none, removes) the device of one printer object.
using SetPrinterDeviceProc = int(__stdcall*)(VObject* printer, VPrintDevice* device);

// Sets the device of a printer object through the library that made it; false when the
// object is not a printer of that library.
inline bool UsePrintDevice(VObject* printer, VPrintDevice* device) {
    VMetaClass* meta = printer ? printer->GetMetaClass() : nullptr;
    VClassServer* server = meta ? meta->GetClassServer() : nullptr;
    HMODULE library = server ? GetModuleHandleA(server->GetFileName()) : nullptr;
    auto set = library ? reinterpret_cast<SetPrinterDeviceProc>(
                             reinterpret_cast<void*>(GetProcAddress(library, "SetPrinterDevice")))
                       : nullptr;
    return set && set(printer, device) != 0;
}
