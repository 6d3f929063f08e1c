// ImportExporter: the modal "Download / Upload" window. Two transfer panes side by side, the
// PC pane (kind 1) on the left and the device pane (kind 2) on the right; arrows copy the
// items selected in one pane into the other's current folder; a file-type box filters both
// panes and a device-type box moves the device pane to a device. Its buttons follow rules
// over the capabilities of two remembered objects: the PC selection (the PC pane's current
// folder) and the device selection (the device the device pane is in, else the device root).
// While an operation runs every control is disabled; the rules are evaluated when it ends.
#pragma once

#include "transferpane.h"

#include <memory>
#include <string>

class ImportExporter;

// The panes' selector: tells the window when a pane's current level changed.
class DeviceSelector : public Selector {
public:
    explicit DeviceSelector(ImportExporter* window) : window_(window) {}
    HRESULT OnSelect(ISystemInfo* object, int paneKind) override;

private:
    ImportExporter* window_;
};

// The fourteen layout figures measured from the template, in pixels.
struct TransferLayoutMetrics {
    int margin = 0, gap = 0, buttonWidth = 0, buttonHeight = 0, arrowWidth = 0, arrowHeight = 0;
    int fileLabelWidth = 0, fileLabelHeight = 0, deviceLabelWidth = 0, deviceLabelHeight = 0;
    int insetTop = 0, insetLeft = 0, comboHeight = 0, labelOffset = 0;
};

class ImportExporter : public SDialog, public PaneOwner {
public:
    static const UINT kStartTimer = 1;
    // The serial library's version the window needs; a seam for the tests.
    static int (*QueryVersion)();

    // The caller keeps its references to the roots while the window lives.
    ImportExporter(TWindow* parent, IDirectoryInfo* pcRoot, const wchar_t* pcPath, IDirectoryInfo* deviceRoot,
                   const wchar_t* devicePath, const std::string& settingsPath = "");
    ~ImportExporter() override;

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    bool PreProcessMsg(MSG& message) override;

    HRESULT GetPaths(BSTR* pcPath, BSTR* devicePath);

    // PaneOwner
    TWindow* OwnerWindow() override { return this; }
    bool IsIdle() const override { return idle_; }
    void DisableAll() override;
    void UpdateButtons() override;
    void Disconnect() override { DisconnectPanes(); }
    void SelectDeviceType(ISystemInfo* level) override;
    void GetLayoutMetrics(TSize* arrow, int* gap, int* labelOffset, int* comboHeight) override;

    HRESULT OnSelect(ISystemInfo* object, int paneKind);
    void OnDeviceChanged(ISystemInfo* device);
    HRESULT DisconnectPanes();
    void SetFileTypeList(const std::wstring& list);
    HRESULT SelectFileType(const std::wstring& pattern);
    void ApplyFileType();

    ImportExporterInsert& PcPane() { return pcPane_; }
    ImportExporterInsert& DevicePane() { return devicePane_; }
    ISystemInfo* PcSelection() const { return pcSelection_; }
    ISystemInfo* DeviceSelection() const { return deviceSelection_; }
    const std::wstring& Filter() const { return filter_; }
    bool HasFilter() const { return hasFilter_; }
    bool IsConnected() const { return connected_; }
    bool PanesStarted() const { return panesStarted_; }
    const TransferLayoutMetrics& Metrics() const { return metrics_; }

private:
    friend class EnablerForImportExporter;
    // After an operation: the owner disabled again and this window in front and active.
    void RegainFront();
    // The Enter key pressed on the target control; true when the window took it.
    bool TakeEnter(HWND target);
    void MeasureMetrics();
    void FillDeviceTypes();
    void FillFileTypes();
    void ClearFileTypes();
    void StartPanes();
    void LayOut();
    void SetSelection(ISystemInfo*& selection, ISystemInfo* object);
    DWORD CapabilitiesOf(ISystemInfo* object) const;
    IDeviceInfo* SelectedDevice() const;

    void EvTimer(UINT id);
    LRESULT EvWindowPosChanging(WPARAM, LPARAM position);
    LRESULT EvSize(WPARAM, LPARAM);
    LRESULT EvSysCommand(WPARAM command, LPARAM);
    void EvDestroy();
    void CmToPc();
    void CmToDevice();
    void CmRefresh();
    void CmConnect();
    void CmSettings();
    void CmStatus();
    void CmMemory();
    void CmWriteProtect();
    void CmWriteEnable();
    void CmClearFormat();
    void CmDefragment();
    void CeWriteProtect(TCommandEnabler& enabler);
    void CeClearFormat(TCommandEnabler& enabler);
    void CeDefragment(TCommandEnabler& enabler);
    void CmPcLookIn() { pcPane_.FocusLookIn(); }
    void CmDeviceLookIn() { devicePane_.FocusLookIn(); }
    void CmPcList() { pcPane_.FocusList(); }
    void CmDeviceList() { devicePane_.FocusList(); }
    void CmPcListMenu() { pcPane_.ShowListMenu(); }
    void CmDeviceListMenu() { devicePane_.ShowListMenu(); }
    // Alt+F and Alt+D: an enabled type box drops its list down and takes the focus.
    void CmFileTypesBox();
    void CmDeviceTypesBox();
    void DropDownBox(int id);
    void EvFileTypesCloseUp();
    void EvFileTypesEdited() { edited_ = true; }
    void EvFileTypesLeft();
    void EvDeviceTypesCloseUp();

    DeviceSelector selector_;
    ImportExporterInsert pcPane_;
    ImportExporterInsert devicePane_;
    ISystemInfo* pcSelection_ = nullptr;     // a reference
    ISystemInfo* deviceSelection_ = nullptr; // a reference
    std::wstring fileTypes_;
    bool hasFileTypes_ = false;
    std::wstring filter_;
    bool hasFilter_ = false;
    std::vector<std::string> patterns_; // the file-type box's entries' patterns, in box order
    bool edited_ = false;
    bool idle_ = false;
    bool connected_ = false;
    bool panesStarted_ = false;
    TransferLayoutMetrics metrics_;
    HACCEL accelerators_ = nullptr;
    static const TResponse Responses[];
};

// The scope of a window operation: the controls disabled while it runs, when the window was
// idle; the rules evaluated after. An operation inside another leaves it to the outer one.
class EnablerForImportExporter {
public:
    explicit EnablerForImportExporter(ImportExporter* window);
    ~EnablerForImportExporter();
    EnablerForImportExporter(const EnablerForImportExporter&) = delete;
    EnablerForImportExporter& operator=(const EnablerForImportExporter&) = delete;

private:
    ImportExporter* window_ = nullptr;
};
