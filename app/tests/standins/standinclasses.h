// The stand-in classes as their class server sees them: metaclasses, factories and resets.
#pragma once

#include "objserver/objserver.h"

extern VMetaClass* gEditorStandInMeta;
VObject* CreateEditorStandIn(uint32_t defaultFlag, void* record);
void ResetEditorStandIn();

extern VMetaClass* gReducerStandInMeta;
VObject* CreateReducerStandIn(uint32_t defaultFlag, void* record);
void ResetReducerStandIn();

extern VMetaClass* gSettingsStandInMeta;
extern VMetaClass* gUsageStandInMeta;
VObject* CreateSettingsStandIn(uint32_t defaultFlag, void* record);
VObject* CreateUsageStandIn(uint32_t defaultFlag, void* record);
void ResetDialogStandIns();

extern VMetaClass* gUnitsStandInMeta;
extern VMetaClass* gDefinitionsStandInMeta;
extern VMetaClass* gCoordSysStandInMeta;
// The record must be of the class's own Ctor type, since the factory casts it unchecked; the other
// two here ignore it.
VObject* CreateUnitsStandIn(uint32_t defaultFlag, void* record);
VObject* CreateDefinitionsStandIn(uint32_t defaultFlag, void* record);
VObject* CreateCoordSysStandIn(uint32_t defaultFlag, void* record);
void ResetPluginStandIns();
