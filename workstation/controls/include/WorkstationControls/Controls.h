// The program's own window controls, by the element names the layouts use for them. Include
// this header to register them all.
#pragma once

#include <WorkstationControls/FlyWnd.h>
#include <WorkstationControls/TabCtrl.h>
#include <WorkstationControls/TreeCtrl.h>
#include <WorkstationControls/Calendar.h>
#include <WorkstationControls/DatePicker.h>
#include <WorkstationControls/ListPageBar.h>
#include <WorkstationControls/RatingBar.h>
#include <WorkstationControls/Wave.h>
#include <WorkstationControls/AnimImg.h>
#include <WorkstationControls/ImageMask.h>
#include <WorkstationControls/TabCtrl2.h>
#include <WorkstationControls/EcgListView.h>
