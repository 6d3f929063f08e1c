// The ten pictures of the coordinate system trees, held by the module as one set: picture k is
// bitmap resource k of the module (k = 1..9) and picture 0 is bitmap resource 1 again. Each
// coordinate-system object loads the set when it is made and releases it when it goes; the
// set is counted, so the bitmaps live while any object does. Without a loaded set every
// picture is null (the trees then draw no picture).
#pragma once

#include <windows.h>

constexpr int kTreePictureCount = 10;

// Pictures by what they show.
enum TreePictureId : int {
    kPictureDefault = 0,
    kPictureDatum = 1,
    kPictureProjection = 2,
    kPicturePlane = 3,
    kPictureOtherNode = 5,
    kPictureFile = 7,
    kPictureGeographic = 8,
};

// Loads the set from the module's resources (the first call) or counts one more user.
void LoadTreePictures(HINSTANCE module);
// Counts one user less; the last deletes the bitmaps.
void ReleaseTreePictures();
// Picture k of the set; null outside 0..9 or while no set is loaded.
HBITMAP TreePicture(int k);
