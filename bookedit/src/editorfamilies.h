// The record editor families made from tables (levelling, road design, road templates and
// super-elevation, transformation and latitude/longitude): each links its classes into the
// library's registration lists, in its table's order.
#pragma once

struct SvrRegistrationLists;

void LinkLevellingEditors(SvrRegistrationLists& lists);
void LinkRoadDesignEditors(SvrRegistrationLists& lists);
void LinkRoadTemplateEditors(SvrRegistrationLists& lists);
void LinkTransformEditors(SvrRegistrationLists& lists);
