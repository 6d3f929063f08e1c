// The field book settings dialog over a field book of a real project folder and a profile file
// of the test's own: the controls from the book, the clicks, the restore menu, OK with its
// writes to the book, the profile and hook 1026, Cancel, and the Helmert dialog of the
// Transformation button.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "booksettings/booksettings.h"
#include "boxanswerer.h"
#include "dbstore/dbstore.h"
#include "dialogscript.h"
#include "geoxform/xform.h"
#include "geoxform/xformprops.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objtestkit.h"
#include "recschema/fieldbook.h"
#include "reducer/refraction.h"
#include "resource.h"
#include "spreadkit/spreadkit.h"
#include "testkit.h"

namespace {

using objtest::Owned;

// The caller owns the string that comes back and releases it; the helpers and the fixture here do
// so as soon as the receiving call has returned.
VString* NewText(const char* text) {
    return SvrCreateStringW(text, 0, -1);
}

// Gives kNullObjectId for a null object, so NewListId can pass on the result of a failed creation
// without a check of its own.
int32_t IdOf(VObject* object) {
    int32_t id = kNullObjectId;
    if (object) SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id);
    return id;
}

// The property is written straight through the address of a T, so T must have the property's own
// type and width: BOOL for a flag, int16_t for the PPM, VString* for a text. A failed read is
// reported with the property index but does not stop the test.
template <class T>
T Value(VObject* book, uint16_t index) {
    T value{};
    EXPECT_TRUE(SvrGetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, index, &value)) << index;
    return value;
}

// Reading a text property hands out a reference, which is released once the characters are copied.
// A null string and a string without characters both give "(null)", so a comparison fails visibly
// instead of building a std::string from a null pointer.
std::string TextValue(VObject* book, uint16_t index) {
    VString* text = Value<VString*>(book, index);
    std::string result = text && text->GetText() ? text->GetText() : "(null)";
    if (text) text->Release();
    return result;
}

// Callers name T explicitly, because the property is read through the address of the value: a bare
// 12 would deduce int where the PPM property is an int16_t.
template <class T>
void SetValue(VObject* book, uint16_t index, T value) {
    EXPECT_TRUE(SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, index, &value)) << index;
}

void SetTextValue(VObject* book, uint16_t index, const char* text) {
    VString* value = NewText(text);
    EXPECT_TRUE(SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, index, &value));
    value->Release();
}

// A button in the third, indeterminate state counts as not checked.
bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Holds at most 63 characters. The buffer starts empty, so a control that cannot be read gives an
// empty text.
std::string ItemText(HWND dialog, int id) {
    char text[64] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Sent, not posted: the dialog has handled the click by the time this returns, so a step can click
// a box and fill its field in the next statement.
void Click(HWND dialog, int id) {
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// The settings a book holds, as one line of text for comparisons.
struct BookSettings {
    // Choices kept as numbers. An angle of 1 is the left button (103). Renumber is 0 for off, 1
    // for start from, 2 for add to existing. Refraction is an index into the reduction's
    // constants: 0 is 0.14, 1 is 0.20.
    uint32_t angle, renumber, refraction;
    // BOOL rather than bool, since Value writes a full BOOL through the address of its result.
    BOOL prism, ppm, transform, atmosphere, seaLevel, curvRefraction, scale, elevation, plane;
    // The prism constant is in metres, while the dialog shows it in the formatter's unit: -0.0175
    // here is -17.5 mm there.
    double prismConstant, scaleFactor;
    int16_t ppmValue;
    std::string startFrom, addToExisting;

    // Each property is read with the type of the member it goes to; a change of a member's type
    // needs the same change in its Value call.
    static BookSettings Of(VObject* book) {
        BookSettings s;
        s.angle = Value<uint32_t>(book, FieldBookProp::HorizontalAngle);
        s.prism = Value<BOOL>(book, FieldBookProp::ApplyPrismConstant);
        s.prismConstant = Value<double>(book, FieldBookProp::PrismConstant);
        s.ppm = Value<BOOL>(book, FieldBookProp::ApplyPPMCorrection);
        s.ppmValue = Value<int16_t>(book, FieldBookProp::PPMCorrection);
        s.transform = Value<BOOL>(book, FieldBookProp::ApplyTransform);
        s.renumber = Value<uint32_t>(book, FieldBookProp::Renumber);
        s.startFrom = TextValue(book, FieldBookProp::StartRenumberFrom);
        s.addToExisting = TextValue(book, FieldBookProp::AddToExisting);
        s.atmosphere = Value<BOOL>(book, FieldBookProp::AtmosphereCorr);
        s.seaLevel = Value<BOOL>(book, FieldBookProp::SeaLevelCorr);
        s.curvRefraction = Value<BOOL>(book, FieldBookProp::CurvRefractionCorr);
        s.refraction = Value<uint32_t>(book, FieldBookProp::RefractionConstant);
        s.scale = Value<BOOL>(book, FieldBookProp::ApplyScaleFactor);
        s.scaleFactor = Value<double>(book, FieldBookProp::ScaleFactor);
        s.elevation = Value<BOOL>(book, FieldBookProp::IncludeElevation);
        s.plane = Value<BOOL>(book, FieldBookProp::PlaneCurvatureCorr);
        return s;
    }
    // The stream prints doubles with its default six significant digits, so values that differ
    // only beyond those look equal here. Tests that need the exact number compare the member with
    // EXPECT_DOUBLE_EQ. The wording and order must stay in step with kFactory and the other
    // expected lines.
    std::string Text() const {
        std::ostringstream out;
        out << "angle " << angle << " prism " << prism << " " << prismConstant << " ppm " << ppm << " "
            << ppmValue << " transform " << transform << " renumber " << renumber << " " << startFrom << "/"
            << addToExisting << " atmos " << atmosphere << " sea " << seaLevel << " C&R " << curvRefraction
            << " " << refraction << " scale " << scale << " " << scaleFactor << " elev " << elevation
            << " plane " << plane;
        return out.str();
    }
};

// Each test gets a fresh folder, store, book and set of formatters, so nothing saved by one test
// reaches another. The usual course is to set the book, drive the dialog through Run, then Reopen
// and compare what the store gives back.
class SettingsDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The profile file is only named here, not created; a test that saves no defaults finds no
        // text in it.
        storeFolder = folder.File("Job.dir");
        profileFile = folder.File("Tessarun.INI");
        ASSERT_TRUE(CreateDirectoryA(storeFolder.c_str(), nullptr));
        db.reset(static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr)));
        ASSERT_TRUE(db && db->Create(storeFolder.c_str()));
        formatters.reset(static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, nullptr)));
        ASSERT_TRUE(formatters);
        // Prism constants in millimetres with two decimals, as a surveyor would read them.
        formatters->SetUnit(vtPrismConst, duMillimeters);
        // With these settings -0.0175 m formats as "-17.50", which the dialog's field then cuts to
        // "-17.5".
        formatters->SetPrecision(vtPrismConst, 2);
        VString* profile = NewText(profileFile.c_str());
        // The record names the lists by id, so they are created in the store while it is being
        // filled, before the book itself exists. The initializers are positional and must follow
        // the order of the record's members.
        VFieldBook::Ctor record = {{0},
                                   1,
                                   NewListId(ClassId::VRawDataList),
                                   NewListId(ClassId::VPointList),
                                   NewListId(ClassId::VMru),
                                   NewListId(ClassId::VMru),
                                   db.get(),
                                   profile};
        book = db->CreateObject(ClassId::VFieldBook, &record);
        profile->Release();
        ASSERT_TRUE(book);
        // Reopen fetches the book by this id, because the pointer does not outlive the closing of
        // the store.
        bookId = IdOf(book);
    }
    // Runs even when an ASSERT has ended SetUp early, hence the null checks. The book goes back to
    // the store before the store is closed.
    void TearDown() override {
        if (book) db->ReleaseObject(book);
        book = nullptr;
        if (db) {
            EXPECT_TRUE(db->Close());
        }
    }
    // Only the id is kept: the container is given back to the store at once, and the book refers
    // to it by number.
    int32_t NewListId(uint32_t classId) {
        VObject* list = db->CreateContainer(classId, nullptr);
        int32_t id = IdOf(list);
        if (list) db->ReleaseObject(list);
        return id;
    }
    // Closes the store and opens the folder again, with the book fetched anew.
    void Reopen() {
        db->ReleaseObject(book);
        // Cleared before the asserts below, so that if one of them fails TearDown does not release
        // the same book twice. Such a failure leaves only this helper; the test goes on with a
        // null book.
        book = nullptr;
        ASSERT_TRUE(db->Close());
        ASSERT_TRUE(db->Open(storeFolder.c_str()));
        book = db->GetObject(bookId, 0);
        ASSERT_TRUE(book);
    }
    // Every setting away from its factory value.
    void SetEverySetting() {
        SetValue<uint32_t>(book, FieldBookProp::HorizontalAngle, 1);
        SetValue<BOOL>(book, FieldBookProp::ApplyPrismConstant, TRUE);
        // In metres: -17.5 mm.
        SetValue<double>(book, FieldBookProp::PrismConstant, -0.0175);
        SetValue<BOOL>(book, FieldBookProp::ApplyPPMCorrection, TRUE);
        SetValue<int16_t>(book, FieldBookProp::PPMCorrection, 12);
        SetValue<BOOL>(book, FieldBookProp::ApplyTransform, TRUE);
        // Chooses adding to existing numbers. Both texts are set below although only one belongs
        // to the choice, so a test can see that the other is kept as well.
        SetValue<uint32_t>(book, FieldBookProp::Renumber, 2);
        SetTextValue(book, FieldBookProp::StartRenumberFrom, "S1");
        SetTextValue(book, FieldBookProp::AddToExisting, "A500");
        SetValue<BOOL>(book, FieldBookProp::AtmosphereCorr, TRUE);
        SetValue<BOOL>(book, FieldBookProp::SeaLevelCorr, TRUE);
        SetValue<BOOL>(book, FieldBookProp::CurvRefractionCorr, TRUE);
        SetValue<uint32_t>(book, FieldBookProp::RefractionConstant, 1);
        SetValue<BOOL>(book, FieldBookProp::ApplyScaleFactor, TRUE);
        SetValue<double>(book, FieldBookProp::ScaleFactor, 0.9996);
        // Elevation and plane curvature are on at the factory, so for these two the change is to
        // switch them off.
        SetValue<BOOL>(book, FieldBookProp::IncludeElevation, FALSE);
        SetValue<BOOL>(book, FieldBookProp::PlaneCurvatureCorr, FALSE);
    }

    // Runs the dialog with the steps, each at one idle of its modal loop.
    void Run(std::vector<std::function<void(HWND)>> steps) {
        // Declared before the dialog object, so the owner window is destroyed after it.
        testkit::DialogScriptOwner owner("Settings owner", 10, 10, 640, 560);
        owner.steps = std::move(steps);
        // Lets a test end its script without a closing step: when the steps are used up the dialog
        // is cancelled, and Execute returns.
        owner.cancelWhenDone = true;
        VString* profile = NewText(profileFile.c_str());
        VFBSettingsDlg::Ctor record = {0,       owner.GetHandle(),
                                       profile, formatters.get(),
                                       nullptr, static_cast<VFieldBook*>(static_cast<VRtti*>(book)),
                                       1};
        Owned<VFBSettingsDlg> dialog(
            static_cast<VFBSettingsDlg*>(SvrCreateObject(ClassId::VFBSettingsDlg, &record)));
        profile->Release(); // the object keeps its own reference
        // Ends only Run, not the test that called it; the test's own expectations on what the
        // steps recorded then fail too.
        ASSERT_TRUE(dialog);
        // Returns when the dialog has closed. The steps can therefore capture the test's locals by
        // reference, and those are ready to be checked after Run.
        dialog->Execute();
    }
    // Read in binary mode, so line ends arrive as stored. A file that does not exist gives an
    // empty string, which is how the Cancel test sees that nothing was saved.
    std::string ProfileText() {
        std::ifstream in(profileFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Members are destroyed in reverse order, so the formatters and the store are let go before
    // the folder they worked in.
    testkit::TempFolder folder{"fbsettings"};
    std::string storeFolder, profileFile;
    Owned<VDB> db;
    Owned<VFmtParseAll> formatters;
    // A plain pointer, because the book is released through the store that created or fetched it
    // and not by an owner of its own.
    VObject* book = nullptr;
    int32_t bookId = 0;
};

// In the layout of BookSettings::Text. Each correction is a flag followed by its value, so "scale
// 0 1" is a scale factor that is not applied and has the value 1.
const char kFactory[] = "angle 0 prism 0 0 ppm 0 0 transform 0 renumber 0 1000/1000 atmos 0 sea 0 C&R 0 0 "
                        "scale 0 1 elev 1 plane 1";

TEST_F(SettingsDialogTest, ControlsShowTheBooksSettings) {
    SetEverySetting();
    // Filled by position in the step below: a new member must be added at the same place in both
    // lists.
    struct Shown {
        bool right, left, prism, ppm, transform, atmos, sea, cr, r014, r020, scale, elev, plane, renumber,
            start, add, saveAsDefault;
        std::string prismText, ppmText, scaleText, addText;
        bool prismEnabled, startTextEnabled, addTextEnabled;
    } shown{};
    // The first step does nothing but let the dialog have an idle turn, in which the enabled
    // states are brought up to date; the second step reads them.
    Run({[&](HWND d) {},
         [&](HWND d) {
             shown = {Checked(d, 102),
                      Checked(d, 103),
                      Checked(d, 104),
                      Checked(d, 107),
                      Checked(d, 110),
                      Checked(d, 113),
                      Checked(d, 114),
                      Checked(d, 115),
                      Checked(d, 116),
                      Checked(d, 117),
                      Checked(d, 118),
                      Checked(d, 120),
                      Checked(d, 129),
                      Checked(d, 122),
                      Checked(d, 123),
                      Checked(d, 124),
                      Checked(d, 127),
                      ItemText(d, 106),
                      ItemText(d, 108),
                      ItemText(d, 119),
                      ItemText(d, 126),
                      IsWindowEnabled(GetDlgItem(d, 106)) != FALSE,
                      IsWindowEnabled(GetDlgItem(d, 125)) != FALSE,
                      IsWindowEnabled(GetDlgItem(d, 126)) != FALSE};
             // Forces all pending painting now, so that the picture holds the finished controls.
             RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
             testkit::SaveScreenshot(d, "booksettings_dialog");
         }});
    EXPECT_FALSE(shown.right);
    EXPECT_TRUE(shown.left);
    EXPECT_TRUE(shown.prism && shown.ppm && shown.transform && shown.atmos && shown.sea && shown.cr);
    EXPECT_FALSE(shown.r014);
    EXPECT_TRUE(shown.r020);
    EXPECT_TRUE(shown.scale);
    EXPECT_FALSE(shown.elev || shown.plane);
    EXPECT_TRUE(shown.renumber && shown.add);
    EXPECT_FALSE(shown.start || shown.saveAsDefault);
    EXPECT_EQ(shown.prismText, "-17.5") << "-17.50 cut to five characters";
    EXPECT_EQ(shown.ppmText, "12");
    EXPECT_EQ(shown.addText, "A500");
    EXPECT_TRUE(shown.prismEnabled);
    // Only the text of the chosen kind of renumbering can be edited.
    EXPECT_FALSE(shown.startTextEnabled);
    EXPECT_TRUE(shown.addTextEnabled);
    // The scale text is parsed back rather than compared, as this fixture sets no precision for
    // scale factors and the number of decimals shown is left to the formatters.
    double scale = 0;
    ASSERT_TRUE(formatters->Parse(vtScaleF, shown.scaleText.c_str(), &scale)) << shown.scaleText;
    EXPECT_DOUBLE_EQ(scale, 0.9996);
}

// The restore is posted as a menu command in one step and OK follows in the next, so the controls
// hold the factory values before OK reads them.
TEST_F(SettingsDialogTest, FactoryDefaultsThenOkGiveTheBookTheBuiltInValues) {
    SetEverySetting();
    objtest::RecordingHook settingsChanged(hmFBSettingsChanged);
    Run({[&](HWND d) { PostMessageA(d, WM_COMMAND, MAKEWPARAM(1004, 0), 0); },
         [&](HWND d) { testkit::PostCommand(d, IDOK); }});
    // Compared before Reopen, which replaces the book pointer that the hook received.
    EXPECT_EQ(settingsChanged.DataOf(hmFBSettingsChanged), std::vector<void*>{book})
        << "one 1026, with the book";
    Reopen();
    EXPECT_EQ(BookSettings::Of(book).Text(), kFactory);
}

TEST_F(SettingsDialogTest, CurvatureAndRefractionChoosesItsConstant) {
    std::vector<std::string> seen, captions;
    // Each reading is three characters: the check of 116, the check of 117, then e or d for
    // enabled or disabled. "10e" means the first constant is chosen and the buttons can be used.
    auto radios = [&](HWND d) {
        captions = {ItemText(d, 116), ItemText(d, 117)};
        seen.push_back(std::to_string(Checked(d, 116)) + std::to_string(Checked(d, 117)) +
                       (IsWindowEnabled(GetDlgItem(d, 116)) ? "e" : "d"));
    };
    // Each reading follows an idle turn of the dialog, in which the enablers ran.
    Run({[&](HWND) {}, radios, [&](HWND d) { Click(d, 115); }, radios, [&](HWND d) { Click(d, 117); }, radios,
         [&](HWND d) { Click(d, 115); }, radios});
    // Turning the correction on picks the first constant, a click on 117 moves the choice to the
    // second, and turning the correction off clears both buttons and disables them.
    EXPECT_EQ(seen, (std::vector<std::string>{"00d", "10e", "01e", "00d"}));
    // The captions are the reduction's table of constants, in the order of the setting.
    EXPECT_EQ(captions, (std::vector<std::string>{"0.14", "0.20"}));
    EXPECT_EQ(captions, (std::vector<std::string>{reducer::kRefractionConstants[0].caption,
                                                  reducer::kRefractionConstants[1].caption}));
}

TEST_F(SettingsDialogTest, OkStoresWhatWasEntered) {
    Run({[&](HWND d) {
             Click(d, 103);
             Click(d, 107);
             // Divided by 10 as an integer, so the last digit is lost: 12345 is stored as 1234.
             SetDlgItemTextA(d, 108, "12345");
             Click(d, 104);
             // Typed in the formatter's millimetres and stored in metres, so -30 becomes -0.03.
             SetDlgItemTextA(d, 106, "-30");
             Click(d, 118);
             SetDlgItemTextA(d, 119, "0.99960000");
             // Switching renumbering on is enough to select start from: button 123 is not clicked,
             // yet the stored choice is 1.
             Click(d, 122);
             SetDlgItemTextA(d, 125, "P100");
         },
         [&](HWND d) { testkit::PostCommand(d, IDOK); }});
    Reopen();
    BookSettings stored = BookSettings::Of(book);
    EXPECT_EQ(stored.angle, 1u);
    EXPECT_TRUE(stored.ppm);
    EXPECT_EQ(stored.ppmValue, 1234) << "a PPM of 10000 or more is divided by 10";
    EXPECT_TRUE(stored.prism);
    EXPECT_DOUBLE_EQ(stored.prismConstant, -0.03);
    EXPECT_TRUE(stored.scale);
    EXPECT_DOUBLE_EQ(stored.scaleFactor, 0.9996);
    EXPECT_EQ(stored.renumber, 1u);
    EXPECT_EQ(stored.startFrom, "P100");
    // The text of the kind of renumbering that was not chosen keeps its factory value.
    EXPECT_EQ(stored.addToExisting, "1000");
}

TEST_F(SettingsDialogTest, PrismConstantsAreShownCut) {
    // The first case is -123.45 mm, formatted "-123.45" and cut after five characters, which
    // leaves a bare decimal point at the end. Zero formats to four characters, "0.00", and is
    // shown whole.
    const struct {
        double metres;
        uint8_t precision;
        const char* shown;
    } cases[] = {{-0.12345, 2, "-123."}, {12.345, 0, "123"}, {0.0, 2, "0.00"}};
    for (const auto& c : cases) {
        // Replaces the two decimals of SetUp; each case opens a new dialog, which formats with the
        // new precision.
        formatters->SetPrecision(vtPrismConst, c.precision);
        SetValue<BOOL>(book, FieldBookProp::ApplyPrismConstant, TRUE);
        SetValue<double>(book, FieldBookProp::PrismConstant, c.metres);
        std::string text;
        Run({[&](HWND d) { text = ItemText(d, 106); }});
        EXPECT_EQ(text, c.shown) << c.metres;
    }
}

TEST_F(SettingsDialogTest, APrismConstantOrScaleFactorThatDoesNotParseKeepsTheDialogOpen) {
    objtest::RecordingHook settingsChanged(hmFBSettingsChanged);
    // The prism constant is 106 with its box 104, the scale factor 119 with its box 118. The box
    // is ticked so that OK has to parse the field.
    for (int field : {106, 119}) {
        HWND focus = nullptr;
        bool open = false;
        Run({[&](HWND d) {
                 // A valid change made beside the bad one. If OK wrote some settings before it met
                 // the bad field, the atmosphere flag would differ from the factory line at the
                 // end.
                 Click(d, 113);
                 Click(d, field == 106 ? 104 : 118);
                 SetDlgItemTextA(d, field, "abc");
                 testkit::PostCommand(d, IDOK);
             },
             [&](HWND d) {
                 // This step runs only if the dialog outlives OK; had it closed, open would still
                 // be false.
                 open = IsWindowVisible(d) != FALSE;
                 focus = GetFocus();
                 EXPECT_EQ(focus, GetDlgItem(d, field));
             }});
        EXPECT_TRUE(open) << field;
    }
    // One hook spans both rounds, so zero means that neither refused OK announced a change.
    EXPECT_EQ(settingsChanged.CountOf(hmFBSettingsChanged), 0u);
    Reopen();
    EXPECT_EQ(BookSettings::Of(book).Text(), kFactory) << "nothing was written";
}

// The increment of "Add to Existing Number" typed by keys: a negative or fractional number is
// shown as typed and refused by OK with a box that names it; the dialog stays open on the
// field and the book keeps its settings. A whole number, or letters for alphanumeric ids, is
// taken.
TEST_F(SettingsDialogTest, AnIncrementRenumberingCannotAddIsRefusedWithAMessage) {
    struct Case {
        const char* typed;
        bool refused;
    } cases[] = {{"-5", true}, {"1.5", true}, {"2,5", true}, {"5-", true}, {"25", false}, {"B", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Accepted cases leave the book with renumber 2 and their own text, so each round starts
        // by putting the factory choice and text back.
        SetValue<uint32_t>(book, FieldBookProp::Renumber, 0);
        SetTextValue(book, FieldBookProp::AddToExisting, "1000");
        // Made anew in each round, so the counts below belong to one typed text only.
        objtest::RecordingHook settingsChanged(hmFBSettingsChanged);
        std::string shown, boxText;
        bool open = false;
        HWND focus = nullptr, field = nullptr;
        std::unique_ptr<testkit::BoxAnswerer> box;
        Run({[&](HWND d) {
                 // Clicked in a step of its own: the idle turn before the next step enables the
                 // text field, which could not take the focus while disabled.
                 Click(d, IDC_RENUMBER);
                 Click(d, IDC_ADDTOEXISTING);
             },
             [&](HWND d) {
                 field = GetDlgItem(d, IDC_ADDTOEXISTINGTEXT);
                 SetFocus(field);
                 // Selects the whole "1000", so the first typed character replaces it.
                 SendMessageA(field, EM_SETSEL, 0, -1);
                 // Characters go through the edit control's own key handling, which
                 // SetDlgItemTextA would bypass; a filter that swallowed the minus or the point
                 // would show up in the text read back.
                 for (const char* p = c.typed; *p; ++p)
                     SendMessageA(field, WM_CHAR, WPARAM((unsigned char)*p), 1);
                 shown = ItemText(d, IDC_ADDTOEXISTINGTEXT);
                 if (c.refused) {
                     testkit::BoxQuery query{"", "Add to Existing Number"};
                     // Among the refused texts only "1.5" begins with 1, so a single picture is
                     // taken.
                     if (c.typed[0] == '1') query.screenshot = "booksettings_increment_refused";
                     // Must be waiting before OK is posted, since the message box holds up the
                     // dialog until it is answered. It is kept outside the step so that it is
                     // still there when the box appears and when the test reads it.
                     box.reset(new testkit::BoxAnswerer(query, IDOK));
                 }
                 testkit::PostCommand(d, IDOK);
             },
             [&](HWND d) {
                 // Not reached when OK closes the dialog, so open stays false for "25" and "B".
                 open = IsWindowVisible(d) != FALSE;
                 focus = GetFocus();
             }});
        EXPECT_EQ(shown, c.typed) << "the typed characters stay as typed";
        VObject* stored = book;
        if (c.refused) {
            ASSERT_TRUE(box && box->Found());
            EXPECT_EQ(box->Seen().text, "Add to Existing Number: \"" + std::string(c.typed) +
                                            "\" is refused. Renumbering adds a whole number of 0 or more "
                                            "to each point id; type it without a sign or decimal point.");
            EXPECT_TRUE(open) << "the dialog stays open";
            EXPECT_EQ(focus, field);
            EXPECT_EQ(settingsChanged.CountOf(hmFBSettingsChanged), 0u);
            EXPECT_EQ(Value<uint32_t>(stored, FieldBookProp::Renumber), 0u);
            EXPECT_EQ(TextValue(stored, FieldBookProp::AddToExisting), "1000");
        } else {
            EXPECT_FALSE(open) << "OK closed it";
            EXPECT_EQ(settingsChanged.CountOf(hmFBSettingsChanged), 1u);
            EXPECT_EQ(Value<uint32_t>(stored, FieldBookProp::Renumber), 2u);
            EXPECT_EQ(TextValue(stored, FieldBookProp::AddToExisting), c.typed);
        }
    }
}

TEST_F(SettingsDialogTest, SaveAsDefaultWritesTheProfileAndSavedDefaultsReadsItBack) {
    SetEverySetting();
    // Start from instead of add to existing, to see the other choice named in the profile; both
    // texts are still written.
    SetValue<uint32_t>(book, FieldBookProp::Renumber, 1);
    Run({[&](HWND d) {
             // Typed over the book's -17.5, so the profile must take the value from the control
             // and not from the book as it was.
             SetDlgItemTextA(d, 106, "-30");
             Click(d, 127);
         },
         [&](HWND d) { testkit::PostCommand(d, IDOK); }});
    // The prism constant is saved in the displayed unit, -30, not as -0.03. The scale factor is
    // saved with 20 decimals, which spell out the double nearest to 0.9996. Constant2 is
    // refraction index 1.
    const char* golden[] = {
        "[FBSettings::ReductionSettings]",
        "Horizontal Angle=Left",
        "ApplyPrismConst=yes",
        "PrismConstant=-30",
        "ApplyPPMCorr=yes",
        "PPMCorrection=12",
        "ApplyTransform=yes",
        "[FBSettings::JobSettings]",
        "AtmosCorrection=yes",
        "SeaLevelCorrection=yes",
        "Curv&Refraction=yes",
        "RefractiveConst=Constant2",
        "ApplyScaleFact=yes",
        "ScaleFactor=0.99960000000000004405",
        "IncludeElev=no",
        "PlaneCurvCorrection=no",
        "[FBSettings::Renumber]",
        "Renumber=StartFrom",
        "StartFrom=S1",
        "AddToExisting=A500",
    };
    std::vector<std::string> lines;
    std::istringstream text(ProfileText());
    for (std::string line; std::getline(text, line);) {
        // Carriage returns and blank lines are dropped, so the comparison covers sections, keys,
        // values and their order but not the spacing.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    EXPECT_EQ(lines, std::vector<std::string>(std::begin(golden), std::end(golden)));

    // A book at the factory values takes the saved ones through the restore menu.
    Run({[&](HWND d) { PostMessageA(d, WM_COMMAND, MAKEWPARAM(1004, 0), 0); },
         [&](HWND d) { testkit::PostCommand(d, IDOK); }});
    Reopen();
    // A precondition for the rest: if the book still held the saved values, the final comparison
    // would pass without the restore having done anything.
    ASSERT_EQ(BookSettings::Of(book).Text(), kFactory);
    std::string prismText;
    // The profile is read by the handler of the posted command, so the restored text is looked at
    // in the next step, before OK.
    Run({[&](HWND d) { PostMessageA(d, WM_COMMAND, MAKEWPARAM(1003, 0), 0); },
         [&](HWND d) {
             prismText = ItemText(d, 106);
             testkit::PostCommand(d, IDOK);
         }});
    EXPECT_EQ(prismText, "-30.0") << "-30.00 cut to five characters";
    Reopen();
    EXPECT_EQ(BookSettings::Of(book).Text(), "angle 1 prism 1 -0.03 ppm 1 12 transform 1 renumber 1 S1/A500 "
                                             "atmos 1 sea 1 C&R 1 1 scale 1 0.9996 elev 0 plane 0");
}

TEST_F(SettingsDialogTest, SavedDefaultsWithAKeyMissingKeepsThatField) {
    // The only key in the profile; every other setting is without a saved value.
    WritePrivateProfileStringA("FBSettings::JobSettings", "AtmosCorrection", "yes", profileFile.c_str());
    Run({[&](HWND d) {
             Click(d, 114); // sea level on: no saved value, so it stays on
             PostMessageA(d, WM_COMMAND, MAKEWPARAM(1003, 0), 0);
         },
         [&](HWND d) { testkit::PostCommand(d, IDOK); }});
    Reopen();
    BookSettings stored = BookSettings::Of(book);
    EXPECT_TRUE(stored.atmosphere);
    // The factory value is off, so this shows that a missing key leaves the control as the user
    // set it and does not fall back to the factory value.
    EXPECT_TRUE(stored.seaLevel);
    EXPECT_FALSE(stored.curvRefraction);
}

TEST_F(SettingsDialogTest, CancelAfterChangesWritesNothing) {
    SetEverySetting();
    // Taken as text before the dialog runs, so it can be compared with the reopened book.
    std::string before = BookSettings::Of(book).Text();
    objtest::RecordingHook settingsChanged(hmFBSettingsChanged);
    Run({[&](HWND d) {
             PostMessageA(d, WM_COMMAND, MAKEWPARAM(1004, 0), 0);
             // Handled before the posted restore, since a click is sent directly. Cancel must drop
             // both: the changed controls and the wish to save defaults.
             Click(d, 127);
         },
         [&](HWND d) { testkit::PostCommand(d, IDCANCEL); }});
    EXPECT_EQ(settingsChanged.CountOf(hmFBSettingsChanged), 0u);
    EXPECT_EQ(ProfileText(), "");
    Reopen();
    EXPECT_EQ(BookSettings::Of(book).Text(), before);
}

} // namespace

// The Helmert dialog that the settings dialog opens, looked for from a thread timer, which its
// modal loop dispatches: it is read and kept as a screenshot, then given an east shift and OK,
// or cancelled. The timer gives up
// after a bounded number of ticks and cancels every dialog of the thread, so that nothing hangs.
struct HelmertWatch {
    static constexpr int kTicks = 200; // ten seconds at 50 ms
    // A timer procedure gets no pointer of the caller's, so Tick finds its watch here. Only one
    // watch can run at a time.
    static inline HelmertWatch* current = nullptr;
    HWND settings = nullptr;
    // Also the state of the watch: while null, Tick looks for the Helmert dialog; once set, Tick
    // moves on to the point selection or does nothing more.
    HWND found = nullptr;
    std::string caption;
    bool selectPointsShown = false;
    bool ownerDisabled = false;
    const char* shiftEast = nullptr; // typed into the parameter table before OK; null: Cancel
    bool pressSelectPoints = false;  // Select Points first, its dialog read and cancelled
    HWND selection = nullptr;
    std::string selectionCaption;
    // Counts only the ticks on which the awaited dialog was not there. It is compared for
    // equality, so the cancelling happens once per wait.
    int ticks = 0;
    UINT_PTR timer = 0;

    // The timer belongs to the thread and not to a window, so it keeps firing inside whichever
    // modal loop is dispatching messages. Tick runs on the test's own thread and needs no locking.
    void Start(HWND settingsDialog) {
        settings = settingsDialog;
        current = this;
        timer = SetTimer(nullptr, 0, 50, &HelmertWatch::Tick);
    }
    // Can be called twice, and the tests do so: in a step and again after Run, in case that step
    // was never reached. It must run before the watch goes out of scope, or current would point to
    // a dead object.
    void Stop() {
        if (timer) KillTimer(nullptr, timer);
        timer = 0;
        current = nullptr;
    }
    // Returns TRUE to go on to the next window of the thread.
    static BOOL CALLBACK CancelOne(HWND window, LPARAM) {
        if (IsWindowVisible(window)) PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    }
    // The point selection dialog over the Helmert dialog: read, kept as a screenshot, cancelled,
    // then the Helmert dialog cancelled.
    void WatchSelection() {
        HWND dialog = nullptr;
        // A dialog is a top-level window tied to the other by ownership, not a child, so the
        // desktop's windows are walked and matched by owner.
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && GetWindow(w, GW_OWNER) == found) dialog = w;
        if (!dialog) {
            if (++ticks == kTicks) EnumThreadWindows(GetCurrentThreadId(), &HelmertWatch::CancelOne, 0);
            return;
        }
        // Once set, Tick no longer calls this function, so the dialog is read and cancelled just
        // once.
        selection = dialog;
        char text[128] = "";
        GetWindowTextA(dialog, text, sizeof text);
        selectionCaption = text;
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testkit::SaveScreenshot(dialog, "booksettings_helmert_selectpoints");
        // The selection is cancelled first, as it lies on top of the Helmert dialog, whose own
        // Cancel follows.
        testkit::PostCommand(dialog, IDCANCEL);
        testkit::PostCommand(found, IDCANCEL);
    }
    // Works in phases, one tick at a time: wait for the Helmert dialog, read it and answer it, or
    // press Select Points and then wait for the selection dialog through WatchSelection.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        HelmertWatch* watch = current;
        if (watch && watch->found && watch->pressSelectPoints && !watch->selection) watch->WatchSelection();
        if (!watch || watch->found) return;
        HWND helmert = nullptr;
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (w != watch->settings && IsWindowVisible(w) && GetWindow(w, GW_OWNER) == watch->settings)
                helmert = w;
        if (!helmert) {
            if (++watch->ticks == kTicks)
                EnumThreadWindows(GetCurrentThreadId(), &HelmertWatch::CancelOne, 0);
            return;
        }
        // Set before the reading and the answer, so that a later tick cannot handle the same
        // dialog again.
        watch->found = helmert;
        char text[128] = "";
        GetWindowTextA(helmert, text, sizeof text);
        watch->caption = text;
        HWND select = GetDlgItem(helmert, 911);
        watch->selectPointsShown = select && IsWindowVisible(select);
        // Read while the Helmert dialog is open; a modal dialog keeps its owner disabled.
        watch->ownerDisabled = !IsWindowEnabled(watch->settings);
        RedrawWindow(helmert, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testkit::SaveScreenshot(helmert, "booksettings_helmert");
        if (watch->pressSelectPoints) {
            // The wait for the selection dialog gets the full number of ticks, whatever the first
            // wait used.
            watch->ticks = 0;
            testkit::PostCommand(helmert, 911);
            return;
        }
        // Puts the text into the table cell that ends up as the transformation's east shift;
        // ShiftEast reads it back from the book.
        if (watch->shiftEast) SSSetData(GetDlgItem(helmert, 907), 1, 2, watch->shiftEast);
        testkit::PostCommand(helmert, watch->shiftEast ? IDOK : IDCANCEL);
    }
};

// Starts from -1, which no test expects, so a read that leaves the value untouched cannot pass for
// a shift of 0 or 42.
double ShiftEast(VObject* book) {
    VXFormHelm* transformation = Value<VXFormHelm*>(book, FieldBookProp::HelmXForm);
    double shift = -1;
    EXPECT_TRUE(transformation &&
                SvrGetPropValue(transformation, ClassId::VXFormHelm, HelmPlaneProp::ShiftE, &shift));
    return shift;
}

// A null shift means the dialog is cancelled; stored is the east shift the book must hold
// afterwards.
struct HelmertCase {
    const char* shiftEast;
    double stored;
};

class SettingsHelmertTest : public SettingsDialogTest, public testing::WithParamInterface<HelmertCase> {};

TEST_P(SettingsHelmertTest, TransformationOpensTheHelmertDialogOverTheBooksTransformation) {
    HelmertWatch watch;
    watch.shiftEast = GetParam().shiftEast;
    bool settingsEnabledAfter = false;
    // The watch starts before the command is posted, because the Helmert dialog then runs its own
    // modal loop and the next step has to wait until it is closed.
    Run({[&](HWND d) {
             watch.Start(d);
             testkit::PostCommand(d, 111);
         },
         [&](HWND d) {
             settingsEnabledAfter = IsWindowEnabled(d) != FALSE;
             watch.Stop();
         }});
    watch.Stop();
    ASSERT_TRUE(watch.found) << "no Helmert dialog over the settings dialog";
    EXPECT_EQ(watch.caption, "Helmert Transformation") << "the caption of a dialog that can select points";
    EXPECT_TRUE(watch.selectPointsShown);
    EXPECT_TRUE(watch.ownerDisabled) << "the settings dialog waits for the Helmert dialog";
    EXPECT_TRUE(settingsEnabledAfter);
    // The settings dialog itself ends by Cancel, as the script has no OK step. The 42 in the book
    // therefore comes from the OK of the Helmert dialog alone.
    EXPECT_EQ(ShiftEast(book), GetParam().stored);
}

TEST_F(SettingsDialogTest, SelectPointsOfTheHelmertDialogShowsThePointSelection) {
    HelmertWatch watch;
    // With this set the watch never types a shift or presses OK; it ends both dialogs by Cancel.
    watch.pressSelectPoints = true;
    Run({[&](HWND d) {
             watch.Start(d);
             testkit::PostCommand(d, 111);
         },
         [&](HWND) { watch.Stop(); }});
    watch.Stop();
    ASSERT_TRUE(watch.found);
    ASSERT_TRUE(watch.selection) << "no point selection over the Helmert dialog";
    EXPECT_EQ(watch.selectionCaption, "Select Transformation Points");
    EXPECT_EQ(ShiftEast(book), 0.0) << "cancelled: the transformation is as it was";
}

// With "42" the table is filled and OK pressed, giving 42.0. With null the dialog is cancelled and
// the shift stays at the 0.0 of a new book.
INSTANTIATE_TEST_SUITE_P(OkAndCancel, SettingsHelmertTest,
                         testing::Values(HelmertCase{"42", 42.0}, HelmertCase{nullptr, 0.0}));
