// Finding a field book's transformation sequence in its transformation file.
#include "documents/transformfolder.h"

#include "framework/transformfolder.h"

VTransformSequence* LoadSequence(const char* fileName, const char* sequenceName) {
    const TransformationFile file = LocateTransformationFile(fileName);
    if (!file.Found()) return nullptr;
    VXFormStream::Ctor record = {{0}, file.folder.c_str()};
    VXFormStream* stream = static_cast<VXFormStream*>(SvrCreateObject(ClassId::VXFormStream, &record));
    if (!stream) return nullptr;
    VTransformSequence* sequence = nullptr;
    if (stream->Open(file.name.c_str(), true, false) > 0) {
        uint16_t index = stream->FindSequence(sequenceName);
        sequence = index != kNoSequence ? stream->GetSequence(index) : nullptr;
        // Out of the stream's list, the sequence outlives the stream.
        if (sequence) stream->RemoveSequence(index);
    }
    SvrDeleteObject(stream);
    return sequence;
}
