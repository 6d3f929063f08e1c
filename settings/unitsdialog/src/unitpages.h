// The five pages of the unit settings sheet. Each translates between its radio buttons, check
// boxes and edits and the properties of the formatters of the sheet's working set: Load shows
// the set, Store writes the choices back (a value a formatter refuses leaves it as it was).
// Pages keep no state of their own beyond their formatters and the kinds in use, both read
// once at construction.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <map>
#include <string>

#include "objserver/fmtparse.h"
#include "objserver/objserver.h"
#include "unitsdialog/propertysheet.h"

// Store writes only what the user changed: a group whose choice is still the one Load showed
// leaves every formatter it stands for as the set holds it (a unit the page does not offer, an
// N member of the angle units, formatters of one group holding different units). A change to
// one unit therefore changes nothing else.
class UnitsPage : public SPropertyPage {
public:
    UnitsPage(TWindow* owner, int resourceId, VFmtParseAll* working);

    virtual void Load() = 0;
    virtual void Store() = 0;

protected:
    VFmtParse* Formatter(uint32_t typeId) const { return working_->GetFormatter(typeId); }
    bool Used(uint32_t typeId) const { return working_->IsKindEnabled(typeId) != 0; }
    void Hide(std::initializer_list<int> ids);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);

    // What Load showed, by the first control of its group, and whether it has changed since.
    void RememberShown(int id, int shown) { shown_[id] = shown; }
    bool Changed(int id, int now) const;
    // A radio group's button (none for -1) or a check box, shown and remembered.
    void ShowRadio(int firstId, int index);
    bool RadioChanged(int firstId) const;
    void ShowCheck(int id, bool checked);
    bool CheckChanged(int id) const;

    VFmtParseAll* working_;

private:
    std::map<int, int> shown_;
};

// Angle units as two radio groups: the unit (Degrees, Gons, Mils, Radians) and, for degrees,
// the format (the degrees-minutes-seconds label, "dd.mmss", "ddmm.mm", "dd.dddd"). Only the
// S members (a leading '-' for negative angles) are written.
uint32_t AngleUnitOfChoice(int unitIndex, int formatIndex);
void AngleChoiceOfUnit(uint32_t unit, int* unitIndex, int* formatIndex);
// The latitude and longitude units: the N member with the direction shown, else the S member.
uint32_t LatLongUnitOfChoice(int formatIndex, bool showDirection);
void LatLongChoiceOfUnit(uint32_t unit, int* formatIndex, bool* showDirection);
// The precision typed into the latitude/longitude page: leading blanks, an optional sign and
// digits (none: 0), of which the formatter is offered the low 8 bits.
uint8_t PrecisionOffered(const char* text);

// Azimuth style and angle unit of azimuths (AZIMUTH 38).
class OrientationDlg : public UnitsPage {
public:
    OrientationDlg(TWindow* owner, VFmtParseAll* working);
    bool Find(TEventInfo& event) override;
    void Load() override;
    void Store() override;

private:
    uint32_t ChosenUnit() const;
    void CeNonDegreeUnit(TCommandEnabler& enabler);
    void CeDegreeFormat(TCommandEnabler& enabler);
    VFmtParse* azimuth_;
    static const TResponse Responses[];
};

// Distances, heights, coordinate order, temperature and pressure.
class GeneralUnitsDlg : public UnitsPage {
public:
    GeneralUnitsDlg(TWindow* owner, VFmtParseAll* working);
    void SetupWindow() override;
    void Load() override;
    void Store() override;

private:
    // What Store writes to one distance formatter: each part only when it changed.
    struct DistanceChoice {
        bool unitChanged = false;
        uint32_t unit = duMeters;
        bool suffixChanged = false;
        bool showSuffix = false;
        bool separatorsChanged = false;
        bool separators = false;
    };
    void WriteDistanceChoice(VFmtParse* formatter, const DistanceChoice& choice);
    VFmtParse* pressure_;
    VFmtParse* temperature_;
    VFmtParse* distance_;
    VFmtParse* targetHeight_;
    VFmtParse* instrumentHeight_;
    VFmtParse* chainage_;
    bool distanceUsed_, orderUsed_, heightsUsed_, temperatureUsed_, pressureUsed_;
};

// Format, precision and direction symbols of latitudes (LAT 39) and longitudes (LON 40).
class LatLongDlg : public UnitsPage {
public:
    LatLongDlg(TWindow* owner, VFmtParseAll* working);
    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    void Load() override;
    void Store() override;
    // Writes the chosen unit to both formatters and shows the precision the latitude
    // formatter derives for it (after a format click or a changed precision).
    void Refresh();

private:
    uint32_t ChosenUnit() const;
    void ShowPrecision();
    void ShowSymbol(int id, char symbol);
    char Symbol(int id) const;
    void CmFormat();
    void EvPrecisionKillFocus();
    void CeSymbol(TCommandEnabler& enabler);
    VFmtParse* latitude_;
    VFmtParse* longitude_;
    static const TResponse Responses[];
};

// The unit of every other angle: ANGLE, AZIMUTH, HANG, VANG and ELEVMASK.
class AngleUnitsDlg : public UnitsPage {
public:
    AngleUnitsDlg(TWindow* owner, VFmtParseAll* working);
    bool Find(TEventInfo& event) override;
    void Load() override;
    void Store() override;

private:
    uint32_t ChosenUnit() const;
    void CeDegreeFormat(TCommandEnabler& enabler);
    static const TResponse Responses[];
};

// Stationing (CHAINAGE 41) and grades (SIDESLOPE 51, GRADE 50).
class RoadingUnitsDlg : public UnitsPage {
public:
    RoadingUnitsDlg(TWindow* owner, VFmtParseAll* working);
    void SetupWindow() override;
    void Load() override;
    void Store() override;

private:
    VFmtParse* chainage_;
    VFmtParse* sideSlope_;
    VFmtParse* grade_;
    bool stationingUsed_, gradesUsed_;
};
