/*
 * Turns a work timer's stored fields and sessions into typed records, and writes the kind and
 * status back as numbers. One field reader goes through a whole record, so a bad value does not
 * end the reading and the first failure is handed out at the end.
 */
#include "worktimer/ProjectRecordU.h"

#include "config/FieldReaderU.h"

TProjectKind ProjectKindOf(int stored)
{
    return stored == 0 ? TProjectKind::Manual : TProjectKind::Automatic;
}

TProjectStatus ProjectStatusOf(int stored)
{
    return stored == 0 ? TProjectStatus::Stopped : TProjectStatus::Running;
}

TProjectRecord ReadProject(TXMLProjectType &project, QString *firstError)
{
    using P = TXMLProjectType;
    // A fresh record supplies the fallback values, so the defaults stand in one place, the struct.
    const TProjectRecord d;
    TProjectRecord r;
    TFieldReader read;
    r.Title = project.Title();
    r.Kind = ProjectKindOf(read.Read(project, &P::Kind, static_cast<int>(d.Kind)));
    r.MouseActivity = read.ReadFlag(project, &P::MouseActivity, d.MouseActivity);
    r.KeybActivity = read.ReadFlag(project, &P::KeybActivity, d.KeybActivity);
    r.Status = ProjectStatusOf(read.Read(project, &P::Status, static_cast<int>(d.Status)));
    r.TimeWorked = read.Read(project, &P::TimeWorked, d.TimeWorked);
    r.TimeNow = read.Read(project, &P::TimeNow, d.TimeNow);
    // The caller's string is left as it was when all fields could be read, so it should be empty
    // beforehand.
    if (firstError && !read.Ok())
        *firstError = read.FirstError();
    return r;
}

void WriteProjectKind(TXMLProjectType &project, TProjectKind kind)
{
    project.SetKind(static_cast<int>(kind));
}

void WriteProjectStatus(TXMLProjectType &project, TProjectStatus status)
{
    project.SetStatus(static_cast<int>(status));
}

TSessionRecord ReadSession(TXMLASessionType &session, QString *firstError)
{
    TFieldReader read;
    TSessionRecord r;
    r.Started = read.ReadOptional(session, &TXMLASessionType::Started);
    r.Finished = read.ReadOptional(session, &TXMLASessionType::Finished);
    if (firstError && !read.Ok())
        *firstError = read.FirstError();
    return r;
}
