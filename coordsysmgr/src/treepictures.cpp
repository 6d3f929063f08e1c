// The tree pictures declared in treepictures.h.
#include "treepictures.h"

namespace {

// Keeps one shared set of bitmaps with a user count: the first load fills it, the last release
// deletes the bitmaps and nulls the handles, and a release without a user does nothing.
HBITMAP gPictures[kTreePictureCount] = {};
int gUsers = 0;

} // namespace

void LoadTreePictures(HINSTANCE module) {
    if (gUsers++ > 0) return;
    for (int k = 1; k < kTreePictureCount; ++k)
        gPictures[k] = LoadBitmapA(module, MAKEINTRESOURCEA(k));
    gPictures[0] = LoadBitmapA(module, MAKEINTRESOURCEA(1));
}

void ReleaseTreePictures() {
    if (gUsers == 0 || --gUsers > 0) return;
    for (HBITMAP& picture : gPictures) {
        if (picture) DeleteObject(picture);
        picture = nullptr;
    }
}

HBITMAP TreePicture(int k) {
    return k >= 0 && k < kTreePictureCount ? gPictures[k] : nullptr;
}
