// The stand-ins of the Options menu's plug-ins: the unit settings (0x4000), the conversion
// definition manager (0x4508) and the coordinate-system object (0x2010). Each records how it
// was made and called; the unit settings make the edit their state names, the coordinate
// system manager puts a new transformation sequence, or none, in place of the caller's.
#include "coordsysmgr/coordsys.h"
#include "fmtdefs/fmtdefs.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "standinclasses.h"
#include "standins.h"
#include "unitsdialog/unitsdialog.h"

namespace {

// Three fake plug-in objects each write to their own state, which tests set up beforehand and
// inspect later. The unit settings and the coordinate system manager can also change what the
// caller passed in: a formatter's precision or the current sequence. The definition manager only
// records its arguments. Object pointers kept in the states are borrowed, so they serve for
// comparison and say nothing about whether the object still exists.
UnitsStandInState gUnits;
DefinitionsStandInState gDefinitions;
CoordSysStandInState gCoordSys;

// Copies the text, so the result outlives the string object; a null string and a null text both
// become empty.
std::string TextOf(VString* text) {
    return text && text->GetText() ? text->GetText() : "";
}

class StandInUnits final : public VusUnitsDlg {
public:
    explicit StandInUnits(const Ctor& record) : record_(record) {
        // The record carries the window as a number, which is widened to pointer size before it
        // becomes a handle.
        gUnits.owner = reinterpret_cast<HWND>(uintptr_t(record.OwnerWindow));
        gUnits.profileFile = TextOf(record.ProfileFile);
        gUnits.section = TextOf(record.Section);
        gUnits.units = record.FormatterSet;
        // The two strings are held until Destroy because the copied record points at them. The
        // formatter set gets no such reference, so the caller must keep it alive until Execute has
        // returned.
        if (record_.ProfileFile) record_.ProfileFile->AddRef();
        if (record_.Section) record_.Section->AddRef();
    }
    bool Copy(VObject*) override { return false; }
    void Destroy() override {
        if (record_.ProfileFile) record_.ProfileFile->Release();
        if (record_.Section) record_.Section->Release();
        ++gUnits.destroyed;
        delete this;
    }
    VMetaClass* GetMetaClass() override { return gUnitsStandInMeta; }
    void Execute() override {
        ++gUnits.executed;
        // The default of -1 means the caller's formatters are left alone.
        if (gUnits.anglePrecision < 0 || !record_.FormatterSet) return;
        if (VFmtParse* angles = record_.FormatterSet->GetFormatter(vtAngle)) {
            // The property is handed over as a single byte, so only 0 to 255 arrive unchanged. The
            // change lands in the caller's own set, as the record holds just a pointer to it.
            uint8_t precision = uint8_t(gUnits.anglePrecision);
            SvrSetPropValue(angles, ClassId::VFPAngle, FmtProp::AnglePrecision, &precision);
        }
    }
    VusUnitsDlg* Impl() override { return this; }

private:
    Ctor record_;
};

class StandInDefinitions final : public VFMTDEFSDLG {
public:
    bool Copy(VObject*) override { return false; }
    void Destroy() override {
        ++gDefinitions.destroyed;
        delete this;
    }
    VMetaClass* GetMetaClass() override { return gDefinitionsStandInMeta; }
    int Execute(HWND owner, const ExecuteRecord* record) override {
        ++gDefinitions.executed;
        gDefinitions.owner = owner;
        // A missing record and a missing folder both read as empty text.
        gDefinitions.folder = record && record->Folder ? record->Folder : "";
        return IDOK;
    }
    VFMTDEFSDLG* Impl() override { return this; }
};

class StandInCoordSys final : public VCoordSys {
public:
    bool Copy(VObject*) override { return false; }
    void Destroy() override {
        ++gCoordSys.destroyed;
        delete this;
    }
    VMetaClass* GetMetaClass() override { return gCoordSysStandInMeta; }
    // The section must point at text, as it is joined into the log entry without a check. The null
    // result tells the caller that no sequence is stored.
    VObject* LoadCurrent(const char*, const char* section) override {
        gCoordSys.calls.push_back(std::string("LoadCurrent(") + section + ")");
        return nullptr;
    }
    void SaveCurrent(const char* profileFile, const char* section, VObject* sequence) override {
        gCoordSys.calls.push_back(std::string("SaveCurrent(") + section + ")");
        gCoordSys.savedProfile = profileFile ? profileFile : "";
        // Keeps the pointer only; ownership of the sequence does not change.
        gCoordSys.saved = sequence;
    }
    void ViewSystem(HWND, VFmtParseAll*, VObject*) override { gCoordSys.calls.push_back("ViewSystem"); }
    bool RunManager(HWND owner, VFmtParseAll* units, VObject** current, const char* profileFile,
                    const char* section, uint16_t flags) override {
        gCoordSys.calls.push_back(std::string("RunManager(") + section + "," + std::to_string(flags) + ")");
        gCoordSys.owner = owner;
        gCoordSys.units = units;
        gCoordSys.managerProfile = profileFile ? profileFile : "";
        // With neither switch set, the caller's sequence stays as it is. If both are set,
        // replaceSequence wins and a new object is made.
        if ((gCoordSys.replaceSequence || gCoordSys.clearSequence) && current) {
            // The old sequence is deleted before its pointer is overwritten, since afterwards
            // nothing here could reach it. The caller must therefore hold no other pointer to it
            // that it still means to use.
            if (*current) SvrDeleteObject(*current);
            *current =
                gCoordSys.replaceSequence ? SvrCreateObject(ClassId::VTransformSequence, nullptr) : nullptr;
            // Lets a test check that the caller took over this very object; it is null after
            // clearing or when creation fails.
            gCoordSys.given = *current;
        }
        return true;
    }
    VCoordSys* Impl() override { return this; }
};

} // namespace

VMetaClass* gUnitsStandInMeta = nullptr;
VMetaClass* gDefinitionsStandInMeta = nullptr;
VMetaClass* gCoordSysStandInMeta = nullptr;

VObject* CreateUnitsStandIn(uint32_t, void* record) {
    if (gUnits.refuseCreation || !record) return nullptr;
    return (new StandInUnits(*static_cast<VusUnitsDlg::Ctor*>(record)))->Impl();
}

// Needs no record, unlike the unit settings, whose factory gives null without one.
VObject* CreateDefinitionsStandIn(uint32_t, void*) {
    if (gDefinitions.refuseCreation) return nullptr;
    return (new StandInDefinitions)->Impl();
}

VObject* CreateCoordSysStandIn(uint32_t, void*) {
    if (gCoordSys.refuseCreation) return nullptr;
    return (new StandInCoordSys)->Impl();
}

// Nothing is released here because the states own no objects. An object that outlives the reset
// adds its destruction to the fresh counts.
void ResetPluginStandIns() {
    gUnits = UnitsStandInState();
    gDefinitions = DefinitionsStandInState();
    gCoordSys = CoordSysStandInState();
}

extern "C" UnitsStandInState* UnitsStandIn() {
    return &gUnits;
}

extern "C" DefinitionsStandInState* DefinitionsStandIn() {
    return &gDefinitions;
}

extern "C" CoordSysStandInState* CoordSysStandIn() {
    return &gCoordSys;
}
