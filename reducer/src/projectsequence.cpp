// The project's transformation sequence: the file and the sequence the project names ("XFM
// FileName", "XFM DatumZone"), read once a run through the transformation chain and kept until
// the run ends, so every point of the run converts through the same chain the file held when
// the run began.
#include "creducer.h"

#include "recordaccess.h"

#include "framework/transformfolder.h"
#include "geoxform/kernel/xffile.h"
#include "objserver/classids.h"
#include "recschema/project.h"
#include "xfchain.h"

#include <string.h>

using namespace reducer;

namespace {

constexpr size_t kProjectTextMax = 256;
constexpr int kRecordsScanned = 200;
constexpr size_t kNameCompared = 19;

// At most 256 characters, without trailing blanks.
std::string ProjectText(VRtti* project, uint16_t index) {
    VString* text = ReadString(project, ClassId::VProject, index);
    std::string value = TextOf(text);
    if (text) text->Release();
    if (value.size() > kProjectTextMax) value.resize(kProjectTextMax);
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    return value;
}

struct SequenceSearch {
    std::string wanted;
    int scanned;
    uint32_t position; // 0: not found
};

// The first 200 records are compared by the first 19 characters of their names.
int CompareName(void* user, uint32_t offset, const XfParsedRecord* record, const uint8_t*) {
    SequenceSearch* search = static_cast<SequenceSearch*>(user);
    if (search->scanned++ >= kRecordsScanned) return 0;
    const std::string kept(record->name, strnlen(record->name, kNameCompared));
    if (kept == search->wanted) {
        search->position = offset;
        return 0;
    }
    return 1;
}

} // namespace

const XfChain* CReducer::ProjectSequence() {
    if (sequenceState_ != SequenceState::NotRead) return sequence_;
    sequenceState_ = SequenceState::Missing;
    VRtti* project = static_cast<VRtti*>(static_cast<VObject*>(project_));
    sequenceFile_ = ProjectText(project, ProjectProp::XFMFileName);
    sequenceName_ = ProjectText(project, ProjectProp::XFMDatumZone);
    if (sequenceFile_.empty()) return nullptr;
    // The name as the project keeps it ("utm", or the full path an import bound it to) stands
    // for the file that every module opens for it.
    const TransformationFile located = LocateTransformationFile(sequenceFile_.c_str());
    if (!located.Found()) return nullptr;
    char description[41];
    XfFile* file = XfFileOpen(sizeof description, description, located.Path().c_str());
    if (!file) return nullptr;
    SequenceSearch search = {sequenceName_, 0, 0};
    XfFileForEachRecord(&search, CompareName, file);
    if (search.position) sequence_ = XfChainLoad(file, search.position);
    XfFileClose(file);
    if (sequence_) sequenceState_ = SequenceState::Loaded;
    return sequence_;
}

void CReducer::ReleaseSequence() {
    XfChainFree(sequence_);
    sequence_ = nullptr;
    sequenceState_ = SequenceState::NotRead;
}
