// XformWrapper: opens a transformation file of a folder and looks one of its sequences up by
// name, to prove that a file name and a datum/zone name that a user or a file gave are usable,
// and tells what kind of coordinates the sequence puts out. The field book editor's record
// checks and the import plug-in share it (a static library of its own); which file a name
// stands for is the program's one lookup (framework/transformfolder.h).
#pragma once

#include "geoxform/xform.h"

#include <stdint.h>

class VString;

class XformWrapper {
public:
    enum Status : uint32_t {
        kFound = 0,      // the sequence is in the file
        kNoStream = 1,   // no transformation stream object could be created
        kNoSequence = 3, // the file holds no sequence of that name (or did not open)
    };
    // What the sequence gives: kGeographic when its OutputSystem is 1 or the sequence object
    // cannot be had, kPlane when it is 2, kUnknown otherwise and while no sequence was found.
    enum Output : uint32_t { kPlane = 0, kGeographic = 1, kUnknown = 2 };

    // folder\fileName is read into a stream object (class 0x1006) made for folder.
    XformWrapper(const char* folder, const char* fileName, const char* sequenceName);
    // Releases the name and deletes the stream object (with its sequences).
    ~XformWrapper();
    XformWrapper(const XformWrapper&) = delete;
    XformWrapper& operator=(const XformWrapper&) = delete;

    uint32_t GetStatus() const { return status_; }
    uint32_t GetOutput() const { return output_; }
    // The stream (none when it could not be made); it stays the wrapper's.
    VXFormStream* GetStream() const { return stream_; }

private:
    VString* name_ = nullptr;
    VXFormStream* stream_ = nullptr;
    uint32_t status_ = kNoStream;
    uint32_t output_ = kUnknown;
};
