// The transformation and latitude/longitude record editors. The XFORM editor keeps the
// project's transformation settings in step with its record and checks the transformation file
// it names; the WGS84 and local LLH editors expose their point ids; the LLH station asks before
// it is deleted, renumbers the book after it is inserted and carries its point id to the
// observations after it.
#include <windows.h>

#include "bookedit/fbinterface.h"
#include "dbstore/dbstore.h"
#include "editorfamilies.h"
#include "fbtab.h"
#include "framework/messagebox.h"
#include "framework/transformfolder.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "pointid.h"
#include "recordactions.h"
#include "recschema/project.h"
#include "recschema/rectransform.h"
#include "tableeditor.h"
#include "bookedit/xformwrapper.h"

namespace {

namespace Ed = ClassId;

constexpr unsigned kStringOneTransform = 1047;
constexpr unsigned kStringKeepLLHStationRecords = 1048;
constexpr unsigned kStringNoProject = 1049;
constexpr int32_t kIcon = 8;

constexpr uint32_t kXform = ClassId::VRecTransform, kWGS84 = ClassId::VRecWGS84LLH,
                   kLocal = ClassId::VRecLocalLLH, kStation = ClassId::VRecLLHStation;

const LineCell kTransformCells[] = {
    DerivationCode(0),
    {0, kXform, RecTransformProp::FileName, 3, VE},
    {0, kXform, RecTransformProp::Description, 6, E},
    {1, kXform, RecTransformProp::DatumZone, 3, VE},
    {1, kXform, RecTransformProp::InitCoordSetup, 4, VE},
};
const LineCell kWGS84Cells[] = {
    {0, kWGS84, 0 /* reduced Point ID */, 0, N},
    DerivationCode(0),
    {0, kWGS84, 7 /* Original Point ID */, 3, VE},
    {0, kWGS84, 4 /* Description */, 6, E},
    {1, kWGS84, 1 /* Latitude */, 3, VE},
    {1, kWGS84, 2 /* Longitude */, 4, VE},
    {1, kWGS84, 3 /* Height */, 5, VE},
    {2, kWGS84, 5 /* Quality */, 3, VE},
    {2, kWGS84, 6 /* Method */, 4, VE},
};
const LineCell kLocalCells[] = {
    {0, kLocal, 0 /* reduced Point ID */, 0, N},
    DerivationCode(0),
    {0, kLocal, 7 /* Original Point ID */, 3, VE},
    {0, kLocal, 4 /* Description */, 6, E},
    {1, kLocal, 1 /* Latitude */, 3, VE},
    {1, kLocal, 2 /* Longitude */, 4, VE},
    {1, kLocal, 3 /* Height */, 5, VE},
    {2, kLocal, 5 /* Quality */, 3, VE},
    {2, kLocal, 6 /* Method */, 4, VE},
};
const LineCell kStationCells[] = {
    {0, kStation, 0 /* reduced Point ID */, 0, N},
    DerivationCode(0),
    {0, kStation, 8 /* Original Point ID */, 3, VE},
    {0, kStation, 5 /* Description */, 6, E},
    {1, kStation, 1 /* Latitude */, 3, VE},
    {1, kStation, 2 /* Longitude */, 4, VE},
    {1, kStation, 3 /* Height */, 5, VE},
    {2, kStation, 6 /* Quality */, 3, VE},
    {2, kStation, 7 /* Method */, 4, VE},
    {2, kStation, 4 /* Collection Height */, 5, VE},
};

VRtti* AsRtti(VProject* project) {
    return reinterpret_cast<VRtti*>(project);
}

bool ProjectFlag(VProject* project, uint16_t index) {
    BOOL value = FALSE;
    return project && SvrGetPropValue(AsRtti(project), ClassId::VProject, index, &value) && value;
}

void SetProjectFlag(VProject* project, uint16_t index, bool on) {
    BOOL value = on ? TRUE : FALSE;
    SvrSetPropValue(AsRtti(project), ClassId::VProject, index, &value);
}

// The XFORM editor: one transformation record a project, which the project mirrors.
class CFBTransform final : public CFBTableEditor {
public:
    using CFBTableEditor::CFBTableEditor;
    void Destroy() override { delete this; }

    bool IsInsertValid() override {
        insertErrorMessage_ = kStringNoProject;
        VProject* project = Project();
        if (!project) return false;
        if (ProjectFlag(project, ProjectProp::Locked) || ProjectFlag(project, ProjectProp::XFM)) {
            insertErrorMessage_ = kStringOneTransform;
            return false;
        }
        return true;
    }
    // Delete is not offered where the removal would be refused.
    bool CanDelete() override {
        VProject* project = Project();
        return project && !ProjectFlag(project, ProjectProp::Locked);
    }
    bool InsertRows(uint32_t flags) override {
        VProject* project = Project();
        if (!project) return false;
        bool hadTransform = ProjectFlag(project, ProjectProp::XFM);
        if (flags & InsertFlags::CheckRule) MoveBehindHeaderRecords();
        // The file name stays as the record was made: it can be neither edited in place nor cut.
        EnsureBuilt();
        if (lines_ && lines_[0].CellCount > 1) {
            lines_[0].Cells[1].ValueFlag = 0;
            lines_[0].Cells[1].EditableFlag = 0;
        }
        if (!CFBTableEditor::InsertRows(flags)) return false;
        VObject* object = database_ ? database_->GetObject(recordId_, 0) : nullptr;
        if (!object) return true;
        VRtti* record = static_cast<VRtti*>(object);
        std::string fileName = ReadText(record, kXform, RecTransformProp::FileName);
        std::string datumZone = ReadText(record, kXform, RecTransformProp::DatumZone);
        SetProjectFlag(project, ProjectProp::IsGrid, IsGridSequence(fileName, datumZone));
        if (!hadTransform) CopySettings(record, project);
        database_->ReleaseObject(object);
        return true;
    }
    bool RemoveRows() override {
        VProject* project = Project();
        if (!project || ProjectFlag(project, ProjectProp::Locked)) return false;
        SetProjectFlag(project, ProjectProp::XFM, false);
        return CFBTableEditor::RemoveRows();
    }

private:
    VProject* Project() { return page_ ? page_->GetProject() : nullptr; }

    // Behind the book's leading JOB, NOTE and SCALE records; first when it has none.
    void MoveBehindHeaderRecords() {
        if (!page_) return;
        int last = LastRowOfHeaderRecords(*page_);
        if (last >= 0) {
            // A derived level takes the position behind the record at it.
            rowPosition_ = level_ == -1 ? last : last + 1;
            return;
        }
        for (int row = 0; row < page_->GetRowCount(); ++row)
            if (page_->RowEditorClass(row)) {
                rowPosition_ = row;
                if (level_ == -1) level_ = 0;
                return;
            }
    }
    bool IsGridSequence(const std::string& fileName, const std::string& datumZone) {
        const TransformationFile file = LocateTransformationFile(fileName.c_str());
        if (!file.Found()) return false;
        XformWrapper wrapper(file.folder.c_str(), file.name.c_str(), datumZone.c_str());
        return wrapper.GetStatus() == XformWrapper::kFound && wrapper.GetOutput() == XformWrapper::kPlane;
    }
    void CopySettings(VRtti* record, VProject* project) {
        SetProjectFlag(project, ProjectProp::XFM, true);
        WriteText(AsRtti(project), ClassId::VProject, ProjectProp::XFMFileName,
                  ReadText(record, kXform, RecTransformProp::FileName));
        WriteText(AsRtti(project), ClassId::VProject, ProjectProp::XFMDescription,
                  ReadText(record, kXform, RecTransformProp::Description));
        WriteText(AsRtti(project), ClassId::VProject, ProjectProp::XFMDatumZone,
                  ReadText(record, kXform, RecTransformProp::DatumZone));
        uint32_t setup = 0;
        if (SvrGetPropValue(record, kXform, RecTransformProp::InitCoordSetup, &setup))
            SvrSetPropValue(AsRtti(project), ClassId::VProject, ProjectProp::InitCoordSetup, &setup);
    }
};

// The LLH station: a station of its own, asked about before it goes.
class CFBLLHStation final : public CFBTableEditor {
public:
    using CFBTableEditor::CFBTableEditor;
    void Destroy() override { delete this; }

    bool ConfirmDelete() override {
        HWND owner = page_ ? page_->GetHandle() : nullptr;
        int answer = SMessageBox(owner, EditorString(kStringKeepLLHStationRecords).c_str(),
                                 MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        deleteMode_ = answer == IDYES ? DeleteMode::KeepDependants : DeleteMode::WithDependants;
        return answer != IDCANCEL;
    }
    bool InsertRows(uint32_t flags) override {
        if (!CFBTableEditor::InsertRows(flags)) return false;
        if ((flags & InsertFlags::CheckRule) && page_) page_->RenumberFieldBook();
        return true;
    }
};

template <class Editor>
VObject* Make(const EditorRowDef& def, const VFBInterface::Ctor* record) {
    return (new Editor(def, record))->Impl();
}

constexpr uint32_t kAtCurrent = InsertPlacement::AfterCurrent;

const EditorRowDef kTransformDefs[] = {
    {Ed::VFBTransform,
     kXform,
     "VFBTransform",
     kStringInsertNotValid,
     kAtCurrent,
     nullptr,
     false,
     false,
     {},
     {},
     {},
     kIcon,
     Cells(kTransformCells),
     Make<CFBTransform>},
    {Ed::VFBWGS84LLH,
     kWGS84,
     "VFBWGS84LLH",
     kStringInsertNotValid,
     kAtCurrent,
     nullptr,
     false,
     false,
     {kWGS84, 7},
     {kWGS84, 0},
     {},
     kIcon,
     Cells(kWGS84Cells),
     nullptr},
    {Ed::VFBLocalLLH,
     kLocal,
     "VFBLocalLLH",
     kStringInsertNotValid,
     kAtCurrent,
     nullptr,
     false,
     false,
     {kLocal, 7},
     {kLocal, 0},
     {},
     kIcon,
     Cells(kLocalCells),
     nullptr},
    {Ed::VFBLLHStation,
     kStation,
     "VFBLLHStation",
     kStringInsertNotValid,
     kAtCurrent,
     nullptr,
     false,
     false,
     {kStation, 8},
     {kStation, 0},
     {kStation, 8},
     kIcon,
     Cells(kStationCells),
     Make<CFBLLHStation>},
};

EditorFamily<kTransformDefs> gTransform;

} // namespace

void LinkTransformEditors(SvrRegistrationLists& lists) {
    gTransform.Link(lists);
}
