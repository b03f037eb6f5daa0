<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AwayTime</name>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Remote</name>
    <message numerus="yes">
        <source>%n items are titled &apos;%1&apos;: give them titles of their own.</source>
        <translation>
            <numerusform>%n item is titled &apos;%1&apos;: give it a title of its own.</numerusform>
            <numerusform>%n items are titled &apos;%1&apos;: give them titles of their own.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TSyncSchedule</name>
    <message numerus="yes">
        <source>In %n days</source>
        <translation>
            <numerusform>In %n day</numerusform>
            <numerusform>In %n days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TWorkReportsForm</name>
    <message numerus="yes">
        <source>%n Project(s)</source>
        <translation>
            <numerusform>%n Project</numerusform>
            <numerusform>%n Projects</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TWorkSessionsForm</name>
    <message numerus="yes">
        <source>Listed: %1 in %n entries; timer&apos;s total: %2</source>
        <translation>
            <numerusform>Listed: %1 in %n entry; timer&apos;s total: %2</numerusform>
            <numerusform>Listed: %1 in %n entries; timer&apos;s total: %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Other computers: %1 in %n sessions</source>
        <translation>
            <numerusform>Other computers: %1 in %n session</numerusform>
            <numerusform>Other computers: %1 in %n sessions</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Selected: %1 in %n entries</source>
        <translation>
            <numerusform>Selected: %1 in %n entry</numerusform>
            <numerusform>Selected: %1 in %n entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Delete %n session(s)?</source>
        <translation>
            <numerusform>Delete %n session?</numerusform>
            <numerusform>Delete %n sessions?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Titles</name>
    <message numerus="yes">
        <source>The title is longer than %n characters.</source>
        <translation>
            <numerusform>The title is longer than %n character.</numerusform>
            <numerusform>The title is longer than %n characters.</numerusform>
        </translation>
    </message>
</context>
</TS>
