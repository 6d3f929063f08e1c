// Resource ids of the export dialog (export.rc) and the texts of the export session.
#pragma once

#define IDD_EXPORT 250
#define IDC_FROMFIELDBOOK 251
#define IDC_EXPORTCONVERSIONLABEL 254
#define IDC_EXPORTCONVERSION 255
#define IDC_FROMREDUCED 256
#define IDC_EXPORTSOURCE 257

#define IDH_EXPORTFILE 258
#define IDS_EXPORTFILETITLE 8
#define IDS_DUPLICATEPOINTS 2015
#define IDS_EXPORTFAILED 2060
