#include "app/MainF.h"

// The one place where the tools plug into the main window. Each tool adds its
// block below, in the order of the window's creation: create the tool's page
// content and windows, then install its operations.
//
//   form.SetPageContent(TMainForm::AlarmsPage, new TAlarmsPage(...));
//   form.SetMainTickStep(TMainTickStep::CheckAlarms, [] { ... });
//   form.SetRefreshStep(TMainForm::TRefreshStep::FillAlarmList, [] { ... });
//   form.SetToolAction(TMainForm::TToolAction::AddAlarm, [] { ... });
//
// Steps, refresh steps and actions not installed simply do not run, and their
// menu items stay disabled. Link the tool's libraries to brisken_shell in
// app/CMakeLists.txt.
void WireTools(TMainForm &form)
{
    (void)form;
}
