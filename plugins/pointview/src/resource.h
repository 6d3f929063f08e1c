// Resource ids of the reduced point view (pointview.rc and its sources).
#pragma once

// Column titles.
#define IDS_TITLEPOINTID 152
#define IDS_TITLENORTH 153
#define IDS_TITLEEAST 154
#define IDS_TITLEELEVATION 155
#define IDS_TITLEFEATURECODE 156
#define IDS_TITLEFIELDBOOK 157
#define IDS_TITLELATITUDE 161
#define IDS_TITLELONGITUDE 162
#define IDS_TITLEHEIGHT 163

#define IDS_LOADING 158     // progress text of the first load
#define IDS_VIEWTITLE 160   // the view's title, printed in the page header
#define IDS_HEADINGFACE 164 // face of the printed "Field Book(s) Used" heading

// The list window's control id in its MDI child.
#define IDC_POINTLIST 200
