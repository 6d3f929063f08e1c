// The printer object's test device.
#include "printdevice.h"

namespace apptest {

// Records the printer object's calls and lets it draw into a metafile in memory. RunSetup creates
// the device context, StartPage marks the pages in it, and DeleteDC closes it and reads them back;
// the destructor discards a metafile that never reached DeleteDC.
MetafileDevice::~MetafileDevice() {
    if (open_) DeleteEnhMetaFile(CloseEnhMetaFile(open_));
}

int MetafileDevice::RunSetup(HWND owner, uint32_t dialogFlags, int16_t orientation, HDC* dc) {
    ++setups;
    setupOwner = owner;
    setupFlags = dialogFlags;
    setupOrientation = orientation;
    *dc = nullptr;
    // The request is already recorded here, so cancelled setups can be checked too.
    if (setupAnswer != 1) return setupAnswer;
    *dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    open_ = *dc;
    return *dc ? 1 : -1;
}

int MetafileDevice::StartDoc(HDC, const char* documentName) {
    calls.push_back(std::string("StartDoc ") + (documentName ? documentName : "(none)"));
    return 1;
}

int MetafileDevice::StartPage(HDC dc) {
    calls.push_back("StartPage");
    // With failingStartPage 2 the second call is recorded but leaves no mark; 0 never matches, as
    // the count starts at 1.
    if (++startPages_ == failingStartPage) return 0;
    metafile::MarkPage(dc);
    return 1;
}

int MetafileDevice::EndPage(HDC) {
    calls.push_back("EndPage");
    return 1;
}

int MetafileDevice::EndDoc(HDC) {
    calls.push_back("EndDoc");
    return 1;
}

int MetafileDevice::AbortDoc(HDC) {
    calls.push_back("AbortDoc");
    return 1;
}

void MetafileDevice::DeleteDC(HDC dc) {
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    // Keeps the destructor from closing it twice.
    if (dc == open_) open_ = nullptr;
    pages = metafile::ReadPages(metafile);
    DeleteEnhMetaFile(metafile);
}

} // namespace apptest
