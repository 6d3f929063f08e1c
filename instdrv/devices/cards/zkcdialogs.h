// The transfer dialogs of the ZKC card readers in their own formats (sequential memory, or
// named card files), on the progress template 151: the base ZKCBaseDlg opens the port from the
// device's settings and makes the reader's CardBase link over it; ZKCSendingDlg sends the
// files of the selected-file list (record by record, or in raw 256-byte blocks for the raw
// kinds on a file card), asking with DataExistsDlg before it overwrites or appends; ZKCRecvDlg
// receives a card file or the whole card into a PC file. One step a tick of timer 1.
//
// The dialog's port is its link session's (session), on which the CardBase link talks and
// which the dialog's Cancel cancels. A receive writes through a ReceivedFile: the PC file is
// claimed only when the card file came whole, so a receive that fails, is cancelled, or brings
// more or fewer bytes than the card's directory listed for the file ("File read length
// error") leaves no file under the target's name and an existing one as it was.
//
// Card file kinds: 14 the whole sequential card, 15 the reader's record files, and the raw
// kinds 17 (HXW), 19 (HX4) and 21 (TZK).
#pragma once

#include "cardbase.h"
#include "commbasedlg.h"
#include "gpsrecordstream.h"
#include "instdrv/linksession.h"
#include "instdrv/receivedfile.h"

#include <stdio.h>

#include <memory>
#include <string>

const int kCardWholeCard = 14;
const int kCardRecordFile = 15;
bool IsRawCardKind(int kind);
// The kind of a PC file by its extension (case ignored): .HXW 17, .HX4 19, .ZKC or none 15,
// any other 21.
int CardKindOfPath(const char* path);
// The file name of a path without its extension.
std::string CardDeviceNameOf(const char* path);
// The library's text of a result (empty for an id without one).
std::string CardResultText(int result);

class ZKCBaseDlg : public CommBaseDlg {
public:
    ZKCBaseDlg(TWindow* parent, DevicePortSettings* settings);
    ~ZKCBaseDlg() override;
    // The base's set-up, the gauge in place of control 102, the port (time-outs 0, 2048-byte
    // queues, IdleProc with this window); on success the link and timer 1.
    void SetupWindow() override;
    LinkSession* TransferSession() override { return &session; }
    // As records: the gauge hidden and "Record: n" in control 108; as bytes: the gauge shown,
    // at done x 100 / total when a total is known.
    void ShowProgress(bool asRecords);

    int16_t organisation = 0;
    int32_t step = 0;
    LinkSession session;   // holds the port from the set-up to the destructor
    __CDB* port = nullptr; // the session's
    DevicePortSettings* settings;
    std::unique_ptr<CardBase> link;
    int32_t records = 0;
    uint32_t done = 0;
    uint32_t total = 0;

protected:
    // The heading's text in control 111 and the result's in control 106 (with the port's code
    // when the port failed).
    void ShowFailure(UINT heading, int result);
    // The result's text, with the port's code when the port failed.
    std::string ResultText(int result) const;
    void ShowGauge(bool shown);
    bool portFailed_ = false;
};

class DataExistsDlg : public SDialog {
public:
    enum : int { kOverwrite = 113, kAppend = 114 };
    // The name is cut to the 24 characters the dialog holds.
    DataExistsDlg(TWindow* parent, int organisation, const char* name);
    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    const std::string& Name() const { return name_; }

private:
    void CmOverwrite() { EndModal(kOverwrite); }
    void CmAppend() { EndModal(kAppend); }
    int organisation_;
    std::string name_;
    static const TResponse Responses[];
};

class ZKCSendingDlg : public ZKCBaseDlg {
public:
    ZKCSendingDlg(TWindow* parent, DevicePortSettings* settings);
    ~ZKCSendingDlg() override;
    void SetupWindow() override;
    bool OpenNextFile();

    std::string deviceName;
    int kind = kCardRecordFile;

protected:
    void Step() override;

private:
    bool OpenOnCard();
    // One record or raw block: the result (0 when it went).
    int SendPiece(bool& atEnd);
    FILE* file_ = nullptr;
};

class ZKCRecvDlg : public ZKCBaseDlg {
public:
    ZKCRecvDlg(TWindow* parent, DevicePortSettings* settings, const char* pcPath, uint32_t size, int kind,
               bool wholeCard);
    ~ZKCRecvDlg() override;
    void SetupWindow() override;

    std::string deviceName;
    int kind;
    bool wholeCard;

protected:
    void Step() override;

private:
    void ReceiveBlock();
    void ReceiveRecord();
    // Claims the file when it came whole ("Transfer complete."), else fails the receive.
    void Complete(bool userKeepsCutFile = false);
    // Ends the receive with the failure; the partial file goes.
    void Fail(const char* text, const char* second = nullptr);
    // Counts the card's bytes of the file so far: false (the receive failed) once more came
    // than the directory listed.
    bool CountCardBytes(uint32_t total);
    std::unique_ptr<ReceivedFile> file_;
    std::unique_ptr<GpsRecordStream> stream_;
};
