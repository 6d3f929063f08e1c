// The product's name and version, shared by every module's version resource.
#pragma once

#define TESSARUN_PRODUCT "Tessarun"
#define TESSARUN_COMPANY "Olvaris"
#define TESSARUN_VERSION_MAJOR 1
#define TESSARUN_VERSION_MINOR 0
#define TESSARUN_VERSION_PATCH 0
#define TESSARUN_VERSION_TEXT "1.0.0"
