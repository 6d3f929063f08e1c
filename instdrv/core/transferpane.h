// ImportExporterInsert: one pane of the transfer window, a child dialog that shows one tree
// of objects, the PC's (kind 1, rooted at the shell's desktop) or the instrument devices'
// (kind 2, rooted at the device root). It keeps the chain of objects from its root down to
// the folder it shows (the level stack), the file-name filter and whether it is connected to
// the device at its current level; it lists the current folder, moves along the tree, copies
// items in from the other pane and keeps each device's port settings in "INSTDRV.INI".
//
// Pane paths: components each behind a backslash, the first the root's display name, each
// further one the display name of the next level ("\Devices\HXW3A\Jobs").
#pragma once

#include "directorybase.h"
#include "framework/dialog.h"
#include "nestcfg/nestcfg.h"
#include "winlib/gadgetwindow.h"
#include "winlib/listwindow.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

// Told whenever a pane's current level changes.
class Selector {
public:
    virtual HRESULT OnSelect(ISystemInfo* object, int paneKind) = 0;

protected:
    ~Selector() = default;
};

// What a pane asks of the window it sits in.
class PaneOwner {
public:
    virtual TWindow* OwnerWindow() = 0;
    // No operation of the window or a pane runs.
    virtual bool IsIdle() const = 0;
    virtual void DisableAll() = 0;
    virtual void UpdateButtons() = 0;
    virtual void Disconnect() = 0;
    // The pane filled its list at this level.
    virtual void SelectDeviceType(ISystemInfo* level) = 0;
    // Arrow button size, gap, label offset and combo height; each may be null.
    virtual void GetLayoutMetrics(TSize* arrow, int* gap, int* labelOffset, int* comboHeight) = 0;

protected:
    ~PaneOwner() = default;
};

// Orders list items (their objects): folders and files apart, then by the column. With the
// direction flag set (as it starts) folders come before files and everything from A to Z,
// the smallest or the newest first; cleared, all of it is reversed.
class ListCompare : public TLwComparator {
public:
    int Compare(LPARAM item1, LPARAM item2, LPARAM extra) const override;
    int column = 0;
    bool direction = true;
};

// The pane's tool bar: its commands go to the pane.
class ImportExportToolbar : public TControlBar {
public:
    explicit ImportExportToolbar(TWindow* pane);
    // The hint of the gadget with that command: the library's string of the same id.
    void AddTooltip(UINT id);
};

enum : int { kPcPane = 1, kDevicePane = 2 };

// "INSTDRV.INI" beside the instrument library, by its full path.
std::string InstrumentSettingsPath();

class ImportExporterInsert : public SDialog {
public:
    // The level stack's depth and the longest paths taken and given.
    static constexpr size_t kMaxLevels = 50;
    static constexpr size_t kMaxRootPath = 549;
    static constexpr size_t kMaxPanePath = 539;
    // The settings file: a device pane opens it at this full path (empty: beside the library).
    ImportExporterInsert(PaneOwner* owner, Selector* selector, int kind,
                         const std::string& settingsPath = "");
    ~ImportExporterInsert() override;

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;

    HRESULT SetRoot(IDirectoryInfo* root, const wchar_t* path);
    HRESULT GetLevel(ISystemInfo** level, size_t index);
    HRESULT GetPath(BSTR* path);
    HRESULT SetFilter(const wchar_t* filter);
    HRESULT CopyFrom(ImportExporterInsert& source);
    HRESULT EnterChild(ISystemInfo* child);
    HRESULT SelectDevice(ISystemInfo* device);
    HRESULT ReplaceCurrent(ISystemInfo* object);
    HRESULT SetLevels(ISystemInfo* const* chain, size_t count);
    HRESULT GoUp();

    // The device link.
    HRESULT OpenLevel();
    void CloseLevel();
    HRESULT Connect();
    HRESULT Disconnect();
    HRESULT Refresh();
    bool HoldsDevice() const;
    void SaveDeviceSettings();
    void LoadDeviceSettings();

    // The list and the Look-in box.
    HRESULT FillList();
    bool ClearList();
    HRESULT AddItem(ISystemInfo* object, int* index);
    bool PassesFilter(ISystemInfo* object) const;
    HRESULT SetupColumns();
    HRESULT FillLookIn();
    HRESULT AddLookInBranch(ISystemInfo* folder, size_t level);
    HRESULT AddLookInEntry(ISystemInfo* object, size_t level);
    HRESULT ClearLookIn();
    void EnableControls();
    void DisableControls();
    void EnableGadgets();
    void FocusLookIn();
    void FocusList();
    void ShowListMenu();

    // The pane's commands and the list's and Look-in box's notifications.
    void CmParentDirectory();
    void CmMakeDirectory();
    void CmDeleteFiles();
    void CmRename();
    void CmViewList();
    void CmViewDetails();
    void CmViewLargeIcons();
    void CmViewSmallIcons();
    LRESULT EvBeginLabelEdit(NMHDR& header); // TRUE refuses the edit
    LRESULT EvEndLabelEdit(NMHDR& header);
    LRESULT EvListDblClk(NMHDR& header);
    LRESULT EvColumnClick(NMHDR& header);
    void EvLookInCloseUp();
    LRESULT EvContextMenu(WPARAM window, LPARAM point);
    LRESULT EvWindowPosChanged(WPARAM, LPARAM position);
    // Every control at its place for the pane's client size and the owner's metrics.
    void LayOut();

    int Kind() const { return kind_; }
    bool IsConnected() const { return connected_; }
    size_t LevelCount() const { return levels_.size(); }
    ISystemInfo* CurrentLevel() const { return levels_.empty() ? nullptr : levels_.back(); }
    TListWindow& List() { return list_; }
    ImportExportToolbar& Toolbar() { return *toolbar_; }
    const ListCompare& Comparator() const { return compare_; }
    HINIFILE SettingsFile() const { return settings_; }

private:
    friend class EnablerForImportExporterInsert;
    HRESULT ToPanePath(const std::wstring& path, IDirectoryInfo* root, std::wstring& panePath);
    void ShowPathBox(UINT textId, const std::wstring& path, const std::wstring& component);
    void ReleaseLevels(std::vector<ISystemInfo*>& levels);
    HRESULT ReopenAfterFailure(std::vector<ISystemInfo*>& saved);
    DWORD CurrentCapabilities() const;
    void DestroyImageLists();
    void CeParent(TCommandEnabler& enabler);
    void CeMakeDirectory(TCommandEnabler& enabler);
    void CeDelete(TCommandEnabler& enabler);
    void CeRename(TCommandEnabler& enabler);
    void EvDestroy();

    PaneOwner* owner_;
    Selector* selector_;
    int kind_;
    std::vector<ISystemInfo*> levels_; // a reference each; level 0 is the root
    std::wstring filter_;
    bool hasFilter_ = false;
    bool connected_ = false;
    bool controlsEnabled_ = false;
    HINIFILE settings_ = nullptr;
    TSize pathLabelSize_;
    TSize lookInLabelSize_;
    TListWindow list_;
    ListCompare compare_;
    std::unique_ptr<ImportExportToolbar> toolbar_;
    HIMAGELIST smallImages_ = nullptr;
    HIMAGELIST largeImages_ = nullptr;
    static const TResponse Responses[];
};

// The scope of a pane operation: the owner's controls disabled while it runs (when the owner
// was idle) and its rules evaluated after.
class EnablerForImportExporterInsert {
public:
    explicit EnablerForImportExporterInsert(PaneOwner* owner);
    ~EnablerForImportExporterInsert();
    EnablerForImportExporterInsert(const EnablerForImportExporterInsert&) = delete;
    EnablerForImportExporterInsert& operator=(const EnablerForImportExporterInsert&) = delete;

private:
    PaneOwner* owner_ = nullptr;
};

// A pane's file pattern list ("*.ABC;*.XYZ") against a name: "?" any one character, "*" any
// run, A-Z and a-z alike; a name without "." is taken with one appended.
bool MatchesPatternList(const std::wstring& patterns, const std::wstring& name);
