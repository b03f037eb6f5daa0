<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AwayTime</name>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 Minute</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message>
        <source>You were away from %1 to %2 (%3) while %4 was running.</source>
        <translation>Sie waren von %1 bis %2 (%3) abwesend, während %4 lief.</translation>
    </message>
    <message>
        <source>You were away from %1 to %2 (%3) while %4 were running.</source>
        <translation>Sie waren von %1 bis %2 (%3) abwesend, während %4 liefen.</translation>
    </message>
</context>
<context>
    <name>CalendarPassword</name>
    <message>
        <source>The password cannot be kept: the desktop&apos;s Secret Service did not answer (%1).</source>
        <translation>Das Passwort kann nicht aufbewahrt werden: Der Geheimnisdienst der Arbeitsumgebung hat nicht geantwortet (%1).</translation>
    </message>
</context>
<context>
    <name>CalendarPublish</name>
    <message>
        <source>The calendar&apos;s address is not a web address (https://...).</source>
        <translation>Die Adresse des Kalenders ist keine Webadresse (https://...).</translation>
    </message>
    <message>
        <source>The password would travel unencrypted to %1: give the calendar&apos;s https:// address.</source>
        <translation>Das Passwort ginge unverschlüsselt an %1: Geben Sie die https://-Adresse des Kalenders an.</translation>
    </message>
    <message>
        <source>The calendar at %1 cannot be reached (%2).</source>
        <translation>Der Kalender unter %1 ist nicht erreichbar (%2).</translation>
    </message>
    <message>
        <source>The calendar at %1 did not accept the user name or password.</source>
        <translation>Der Kalender unter %1 hat den Benutzernamen oder das Passwort nicht angenommen.</translation>
    </message>
    <message>
        <source>The calendar at %1 does not let this user change it.</source>
        <translation>Der Kalender unter %1 lässt diesen Benutzer nichts ändern.</translation>
    </message>
    <message>
        <source>The calendar has moved from %1: give its new address in the options.</source>
        <translation>Der Kalender ist von %1 umgezogen: Geben Sie seine neue Adresse in den Optionen an.</translation>
    </message>
    <message>
        <source>The calendar at %1 keeps changing an event as it is sent; try again later.</source>
        <translation>Der Kalender unter %1 ändert einen Termin, während er gesendet wird; versuchen Sie es später noch einmal.</translation>
    </message>
    <message>
        <source>The calendar at %1 answered %2 %3.</source>
        <translation>Der Kalender unter %1 antwortete %2 %3.</translation>
    </message>
    <message>
        <source>There is no calendar at %1.</source>
        <translation>Unter %1 gibt es keinen Kalender.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>Remote</name>
    <message numerus="yes">
        <source>%n items are titled &apos;%1&apos;: give them titles of their own.</source>
        <translation>
            <numerusform>%n Eintrag hat den Titel &apos;%1&apos;: Geben Sie ihnen eigene Titel.</numerusform>
            <numerusform>%n Einträge haben den Titel &apos;%1&apos;: Geben Sie ihnen eigene Titel.</numerusform>
        </translation>
    </message>
    <message>
        <source>There is no work timer titled &apos;%1&apos;.</source>
        <translation>Es gibt keinen Arbeitszeit-Timer mit dem Titel &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is an automatic timer: it starts and stops with its programs.</source>
        <translation>&apos;%1&apos; ist ein automatischer Timer: Er startet und stoppt mit seinen Programmen.</translation>
    </message>
    <message>
        <source>Nothing to book: the time is zero.</source>
        <translation>Nichts zu buchen: Die Zeit ist null.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has %2 in all: that cannot change by %3.</source>
        <translation>&apos;%1&apos; hat insgesamt %2: Das kann sich nicht um %3 ändern.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no time of day: write it as HH:MM, from 00:00 to 23:59.</source>
        <translation>&apos;%1&apos; ist keine Uhrzeit: Schreiben Sie sie als HH:MM, von 00:00 bis 23:59.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no recurrence: once, daily, workdays, weekend, or days such as mon,wed,fri.</source>
        <translation>&apos;%1&apos; ist keine Wiederholung: once, daily, workdays, weekend oder Tage wie mon,wed,fri.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no sound file that can be played: give the full path of a .wav or .mp3 file.</source>
        <translation>&apos;%1&apos; ist keine abspielbare Klangdatei: Geben Sie den vollständigen Pfad einer .wav- oder .mp3-Datei an.</translation>
    </message>
    <message>
        <source>There is no alarm titled &apos;%1&apos;.</source>
        <translation>Es gibt keinen Wecker mit dem Titel &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>No alarm is ringing.</source>
        <translation>Kein Wecker klingelt.</translation>
    </message>
</context>
<context>
    <name>SharedSessions</name>
    <message>
        <source>The computer&apos;s name is empty.</source>
        <translation>Der Name des Computers ist leer.</translation>
    </message>
    <message>
        <source>The computer&apos;s name cannot hold a slash, a control character or begin with a dot.</source>
        <translation>Der Name des Computers darf keinen Schrägstrich und kein Steuerzeichen enthalten und nicht mit einem Punkt beginnen.</translation>
    </message>
    <message>
        <source>The computer&apos;s name is longer than 64 characters.</source>
        <translation>Der Name des Computers ist länger als 64 Zeichen.</translation>
    </message>
    <message>
        <source>Another computer shares its work sessions as &apos;%1&apos;: give this computer another name in the options.</source>
        <translation>Ein anderer Computer teilt seine Arbeitssitzungen als &apos;%1&apos;: Geben Sie diesem Computer in den Optionen einen anderen Namen.</translation>
    </message>
    <message>
        <source>The work sessions cannot be shared in %1: %2</source>
        <translation>Die Arbeitssitzungen können nicht in %1 geteilt werden: %2</translation>
    </message>
    <message>
        <source>%1 cannot be read (cut short or damaged): it is left out until it can.</source>
        <translation>%1 kann nicht gelesen werden (abgeschnitten oder beschädigt): Die Datei bleibt außen vor, bis sie lesbar ist.</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About</source>
        <translation>Über Brisken</translation>
    </message>
    <message>
        <source>Brisken</source>
        <translation>Brisken</translation>
    </message>
    <message>
        <source>Work timers, alarms, world clocks and an exact clock.</source>
        <translation>Arbeitszeit-Timer, Wecker, Weltuhren und eine genaue Uhr.</translation>
    </message>
    <message>
        <source>Version 1.2</source>
        <translation>Version 1.2</translation>
    </message>
    <message>
        <source>Visit our site!</source>
        <translation>Besuchen Sie unsere Website!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TAddTzForm</name>
    <message>
        <source>World Clock</source>
        <translation>Weltuhr</translation>
    </message>
    <message>
        <source>Choose the time zone for the world clock</source>
        <translation>Wählen Sie die Zeitzone für die Weltuhr</translation>
    </message>
    <message>
        <source>Enter a city&apos;s or a person&apos;s name for which the Clock is about</source>
        <translation>Geben Sie den Namen der Stadt oder der Person ein, für die diese Uhr gilt</translation>
    </message>
    <message>
        <source>Pick a time zone by clicking a location on the world map</source>
        <translation>Wählen Sie eine Zeitzone durch einen Klick auf einen Ort der Weltkarte</translation>
    </message>
    <message>
        <source> Choose Time Zone </source>
        <translation> Zeitzone wählen </translation>
    </message>
    <message>
        <source>Choose by Time Offset:</source>
        <translation>Nach Zeitverschiebung wählen:</translation>
    </message>
    <message>
        <source>Choose by Zone Name:</source>
        <translation>Nach Zonenname wählen:</translation>
    </message>
    <message>
        <source>Click to Pick:</source>
        <translation>Zum Auswählen klicken:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>City/Person:</source>
        <translation>Stadt/Person:</translation>
    </message>
    <message>
        <source>You have to choose a time zone!</source>
        <translation>Sie müssen eine Zeitzone wählen!</translation>
    </message>
    <message>
        <source>City/Person field can not be empty!</source>
        <translation>Das Feld „Stadt/Person“ darf nicht leer sein!</translation>
    </message>
    <message>
        <source>Type a city or country to find its zone</source>
        <translation>Stadt oder Land eingeben, um die Zeitzone zu finden</translation>
    </message>
    <message>
        <source>No time zone is known by the name &quot;%1&quot;. Choose one of the suggestions, a zone from the lists or a place on the map.</source>
        <translation>Unter dem Namen „%1“ ist keine Zeitzone bekannt. Wählen Sie einen der Vorschläge, eine Zone aus den Listen oder einen Ort auf der Karte.</translation>
    </message>
    <message>
        <source>World map</source>
        <translation>Weltkarte</translation>
    </message>
</context>
<context>
    <name>TAdjustPrjTimeForm</name>
    <message>
        <source>Adjust Project Time</source>
        <translation>Projektzeit anpassen</translation>
    </message>
    <message>
        <source>Specify the time worked manually.</source>
        <translation>Geben Sie die gearbeitete Zeit von Hand ein.</translation>
    </message>
    <message>
        <source>Reset Timer </source>
        <translation>Timer zurücksetzen </translation>
    </message>
    <message>
        <source>Increase</source>
        <translation>Erhöhen</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Verringern</translation>
    </message>
    <message>
        <source>The total is 1000 hours or more. It stays as it is unless you change the time.</source>
        <translation>Die Gesamtzeit beträgt 1000 Stunden oder mehr. Sie bleibt erhalten, solange Sie die Zeit nicht ändern.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Total time</source>
        <translation>Gesamtzeit</translation>
    </message>
    <message>
        <source>Hours, minutes and seconds</source>
        <translation>Stunden, Minuten und Sekunden</translation>
    </message>
</context>
<context>
    <name>TAlarm</name>
    <message>
        <source>Once</source>
        <translation>Einmalig</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Workdays</source>
        <translation>Werktags</translation>
    </message>
    <message>
        <source>Weekend</source>
        <translation>Am Wochenende</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>snoozed until %1</source>
        <translation>Schlummern bis %1</translation>
    </message>
</context>
<context>
    <name>TAlarmForm</name>
    <message>
        <source>Wave files (*.wav);;MP3 files (*.mp3);;All files (*)</source>
        <translation>WAV-Dateien (*.wav);;MP3-Dateien (*.mp3);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Wecker</translation>
    </message>
    <message>
        <source>Specify the settings for the alarm</source>
        <translation>Legen Sie die Einstellungen für den Wecker fest</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Recurrence</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Sound to play</source>
        <translation>Abzuspielender Klang</translation>
    </message>
    <message>
        <source>Description of the alarm</source>
        <translation>Beschreibung des Weckers</translation>
    </message>
    <message>
        <source>The time when the alarm should fire</source>
        <translation>Die Uhrzeit, zu der der Wecker klingeln soll</translation>
    </message>
    <message>
        <source>Sound to play when the alarm is on</source>
        <translation>Der Klang, der beim Klingeln des Weckers abgespielt wird</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Uhrzeit:</translation>
    </message>
    <message>
        <source>Sound to play:</source>
        <translation>Klang:</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Einmalig</translation>
    </message>
    <message>
        <source>The alarm will fire only once</source>
        <translation>Der Wecker klingelt nur einmal</translation>
    </message>
    <message>
        <source>The date when the alarm will fire</source>
        <translation>Das Datum, an dem der Wecker klingelt</translation>
    </message>
    <message>
        <source>Regularly</source>
        <translation>Regelmäßig</translation>
    </message>
    <message>
        <source>Recurring alarm</source>
        <translation>Wiederkehrender Wecker</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Workdays</source>
        <translation>Werktags</translation>
    </message>
    <message>
        <source>Weekend</source>
        <translation>Am Wochenende</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>You have to enter a title!</source>
        <translation>Sie müssen einen Titel eingeben!</translation>
    </message>
    <message>
        <source>You have to specify a sound to play when the alarm is due!</source>
        <translation>Sie müssen einen Klang angeben, der beim Klingeln des Weckers abgespielt wird!</translation>
    </message>
    <message>
        <source>The sound file you have entered does not exist!</source>
        <translation>Die angegebene Klangdatei existiert nicht!</translation>
    </message>
    <message>
        <source>Choose a sound</source>
        <translation>Klang auswählen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
</context>
<context>
    <name>TAlarmList</name>
    <message>
        <source>Alarm activated...</source>
        <translation>Wecker klingelt …</translation>
    </message>
</context>
<context>
    <name>TAlarmNotifier</name>
    <message>
        <source>Alarm</source>
        <translation>Wecker</translation>
    </message>
    <message>
        <source>%1
The time now is %2</source>
        <translation>%1
Es ist jetzt %2</translation>
    </message>
    <message>
        <source>Snooze</source>
        <translation>Schlummern</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>TAlarmShownForm</name>
    <message>
        <source>Alarm</source>
        <translation>Wecker</translation>
    </message>
    <message>
        <source>Ring. Ring!</source>
        <translation>Rrring! Rrring!</translation>
    </message>
    <message>
        <source>The time now is:</source>
        <translation>Es ist jetzt:</translation>
    </message>
    <message>
        <source>&amp;Snooze</source>
        <translation>&amp;Schlummern</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Alarm: %1</source>
        <translation>Wecker: %1</translation>
    </message>
    <message>
        <source>Rang at %1. Snooze or Stop it.</source>
        <translation>Hat um %1 geklingelt. Schlummern oder Stopp.</translation>
    </message>
</context>
<context>
    <name>TAlarmsPage</name>
    <message>
        <source> &amp;New </source>
        <translation> &amp;Neu </translation>
    </message>
    <message>
        <source>Add new alarm</source>
        <translation>Neuen Wecker hinzufügen</translation>
    </message>
    <message>
        <source> &amp;Edit </source>
        <translation> &amp;Bearbeiten </translation>
    </message>
    <message>
        <source>Edit selected alarm</source>
        <translation>Ausgewählten Wecker bearbeiten</translation>
    </message>
    <message>
        <source> &amp;Delete </source>
        <translation> &amp;Löschen </translation>
    </message>
    <message>
        <source>Delete selected alarm</source>
        <translation>Ausgewählten Wecker löschen</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Recurrence</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this alarm?</source>
        <translation>Möchten Sie diesen Wecker wirklich löschen?</translation>
    </message>
    <message>
        <source>No alarms yet.
Click New to set one.</source>
        <translation>Noch keine Wecker.
Klicken Sie auf Neu, um einen zu stellen.</translation>
    </message>
    <message>
        <source>Switch the alarm on or off</source>
        <translation>Den Wecker ein- oder ausschalten</translation>
    </message>
    <message>
        <source>%1 at %2 was removed after it rang.
Click New to set another one.</source>
        <translation>%1 um %2 wurde nach dem Klingeln entfernt.
Klicken Sie auf Neu, um einen neuen zu stellen.</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>Wecker</translation>
    </message>
</context>
<context>
    <name>TAtomicFile</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot replace %1: %2</source>
        <translation>%1 kann nicht ersetzt werden: %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>TAutoTimers</name>
    <message>
        <source>Waiting for: no program chosen</source>
        <translation>Wartet auf: kein Programm gewählt</translation>
    </message>
    <message>
        <source>Waiting for: %1</source>
        <translation>Wartet auf: %1</translation>
    </message>
    <message>
        <source>Waiting until this ends: %1</source>
        <translation>Wartet, bis dies endet: %1</translation>
    </message>
    <message>
        <source>Waiting for activity</source>
        <translation>Wartet auf Aktivität</translation>
    </message>
</context>
<context>
    <name>TAwayQuestionForm</name>
    <message>
        <source>Time Away</source>
        <translation>Abwesenheit</translation>
    </message>
    <message>
        <source>Should the time away count as work?</source>
        <translation>Soll die Zeit der Abwesenheit als Arbeit zählen?</translation>
    </message>
    <message>
        <source>&amp;Keep</source>
        <translation>&amp;Behalten</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>Discard and &amp;Stop</source>
        <translation>Verwerfen und &amp;anhalten</translation>
    </message>
</context>
<context>
    <name>TCalendarPublishing</name>
    <message>
        <source>Published: %1 new, %2 changed, %3 removed, %4 as they were.</source>
        <translation>Veröffentlicht: %1 neu, %2 geändert, %3 entfernt, %4 unverändert.</translation>
    </message>
    <message>
        <source>The sessions are sent when it can be.</source>
        <translation>Die Sitzungen werden gesendet, sobald er erreichbar ist.</translation>
    </message>
</context>
<context>
    <name>TClockSounds</name>
    <message>
        <source>For whom the bell tolls...</source>
        <translation>Wem die Stunde schlägt …</translation>
    </message>
</context>
<context>
    <name>TConfig</name>
    <message>
        <source>Unsupported encoding &apos;%1&apos;</source>
        <translation>Nicht unterstützte Zeichenkodierung „%1“</translation>
    </message>
    <message>
        <source>The document is not valid text in its encoding &apos;%1&apos;</source>
        <translation>Das Dokument ist kein gültiger Text in seiner Zeichenkodierung „%1“</translation>
    </message>
    <message>
        <source>%1 at offset %2</source>
        <translation>%1 an Position %2</translation>
    </message>
    <message>
        <source>Interface not supported</source>
        <translation>Schnittstelle nicht unterstützt</translation>
    </message>
    <message>
        <source>File not found: %1</source>
        <translation>Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Not a regular file: %1</source>
        <translation>Keine reguläre Datei: %1</translation>
    </message>
    <message>
        <source>File too large: %1</source>
        <translation>Datei zu groß: %1</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>TDBusIdleActivitySource</name>
    <message>
        <source>GNOME idle monitor</source>
        <translation>GNOME-Leerlaufüberwachung</translation>
    </message>
    <message>
        <source>desktop screen saver idle time</source>
        <translation>Leerlaufzeit des Bildschirmschoners</translation>
    </message>
</context>
<context>
    <name>TDataFile</name>
    <message>
        <source>Error reading data!</source>
        <translation>Fehler beim Lesen der Daten!</translation>
    </message>
    <message>
        <source>Configuration saved</source>
        <translation>Konfiguration gespeichert</translation>
    </message>
</context>
<context>
    <name>TDataFileBoxes</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Fatal error</source>
        <translation>Schwerwiegender Fehler</translation>
    </message>
</context>
<context>
    <name>TDataPaths</name>
    <message>
        <source>Cannot create the data folder %1</source>
        <translation>Der Datenordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2</source>
        <translation>%1 kann nicht nach %2 kopiert werden</translation>
    </message>
</context>
<context>
    <name>THelpForm</name>
    <message>
        <source>What is Brisken?</source>
        <translation>Was ist Brisken?</translation>
    </message>
    <message>
        <source>Work Timer</source>
        <translation>Arbeitszeit</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>Wecker</translation>
    </message>
    <message>
        <source>World Time</source>
        <translation>Weltzeit</translation>
    </message>
    <message>
        <source>Classic Sounds</source>
        <translation>Klassische Klänge</translation>
    </message>
    <message>
        <source>Time Synchronization</source>
        <translation>Zeitsynchronisation</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Brisken Help</source>
        <translation>Brisken-Hilfe</translation>
    </message>
    <message>
        <source>Several Computers</source>
        <translation>Mehrere Computer</translation>
    </message>
    <message>
        <source>Your Desktop</source>
        <translation>Ihre Arbeitsumgebung</translation>
    </message>
    <message>
        <source>The help is not yet translated into your language: its topics are in English.</source>
        <translation>Die Hilfe ist noch nicht ins Deutsche übersetzt: Ihre Themen sind auf Englisch.</translation>
    </message>
    <message>
        <source>Topics</source>
        <translation>Themen</translation>
    </message>
</context>
<context>
    <name>THelperWaker</name>
    <message>
        <source>the alarm timer of the helper brisken-wake</source>
        <translation>den Weckzeitgeber des Hilfsprogramms brisken-wake</translation>
    </message>
    <message>
        <source>The helper brisken-wake is not installed.</source>
        <translation>Das Hilfsprogramm brisken-wake ist nicht installiert.</translation>
    </message>
    <message>
        <source>The helper brisken-wake lacks the capability to wake the computer (CAP_WAKE_ALARM), which the package gives it when installed.</source>
        <translation>Dem Hilfsprogramm brisken-wake fehlt das Recht, den Computer aufzuwecken (CAP_WAKE_ALARM), das ihm das Paket bei der Installation gibt.</translation>
    </message>
    <message>
        <source>The helper brisken-wake cannot set an alarm timer (%1).</source>
        <translation>Das Hilfsprogramm brisken-wake kann keinen Weckzeitgeber stellen (%1).</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>keine Antwort</translation>
    </message>
    <message>
        <source>The helper brisken-wake ended.</source>
        <translation>Das Hilfsprogramm brisken-wake wurde beendet.</translation>
    </message>
</context>
<context>
    <name>TKdePowerWaker</name>
    <message>
        <source>KDE&apos;s power management</source>
        <translation>die Energieverwaltung von KDE</translation>
    </message>
    <message>
        <source>KDE&apos;s power management does not run in this session.</source>
        <translation>Die Energieverwaltung von KDE läuft in dieser Sitzung nicht.</translation>
    </message>
    <message>
        <source>KDE&apos;s power management refused the wake-up: %1</source>
        <translation>Die Energieverwaltung von KDE hat das Aufwecken abgelehnt: %1</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Work Timer</source>
        <translation>Arbeitszeit</translation>
    </message>
    <message>
        <source>Wor&amp;k Timer</source>
        <translation>&amp;Arbeitszeit</translation>
    </message>
    <message>
        <source>Time is money, you know.</source>
        <translation>Zeit ist Geld, wie Sie wissen.</translation>
    </message>
    <message>
        <source>Alarms</source>
        <translation>Wecker</translation>
    </message>
    <message>
        <source>&amp;Alarms</source>
        <translation>&amp;Wecker</translation>
    </message>
    <message>
        <source>It&apos;s time. Wake up!</source>
        <translation>Es ist so weit. Aufwachen!</translation>
    </message>
    <message>
        <source>World Time</source>
        <translation>Weltzeit</translation>
    </message>
    <message>
        <source>&amp;World Time</source>
        <translation>W&amp;eltzeit</translation>
    </message>
    <message>
        <source>... because you have friends all over the world.</source>
        <translation>… weil Sie Freunde in aller Welt haben.</translation>
    </message>
    <message>
        <source>Classic Sounds</source>
        <translation>Klassische Klänge</translation>
    </message>
    <message>
        <source>&amp;Sounds</source>
        <translation>&amp;Klänge</translation>
    </message>
    <message>
        <source>You like the sound of classic clocks, don&apos;t you?</source>
        <translation>Sie mögen doch den Klang klassischer Uhren, oder?</translation>
    </message>
    <message>
        <source>Time Sync</source>
        <translation>Zeitabgleich</translation>
    </message>
    <message>
        <source>Time S&amp;ynchronization</source>
        <translation>&amp;Zeitsynchronisation</translation>
    </message>
    <message>
        <source>Time Synchronization</source>
        <translation>Zeitsynchronisation</translation>
    </message>
    <message>
        <source>Your PC clock will now be as accurate as an atomic one.</source>
        <translation>Die Uhr Ihres Rechners geht nun so genau wie eine Atomuhr.</translation>
    </message>
    <message>
        <source>Brisken</source>
        <translation>Brisken</translation>
    </message>
    <message>
        <source>Main Toolbar</source>
        <translation>Hauptwerkzeugleiste</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Main Menu</source>
        <translation>Hauptmenü</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>All&amp;gemein</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Beende&amp;n</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Extras</source>
        <translation>&amp;Extras</translation>
    </message>
    <message>
        <source>&amp;Stop Watch</source>
        <translation>&amp;Stoppuhr</translation>
    </message>
    <message>
        <source>Time &amp;Zones</source>
        <translation>&amp;Zeitzonen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Über Brisken</translation>
    </message>
    <message>
        <source>Visit our site!</source>
        <translation>Besuchen Sie unsere Website!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Work &amp;Reports</source>
        <translation>Arbeits&amp;berichte</translation>
    </message>
    <message>
        <source>Brisken keeps running in the notification area. Choose Exit in its menu there to end it.</source>
        <translation>Brisken läuft im Benachrichtigungsfeld weiter. Wählen Sie dort in seinem Menü Beenden, um es zu schließen.</translation>
    </message>
    <message>
        <source>Brisken now starts when you log in; to stop that, clear &quot;Autostart on login&quot; in Configuration, General.</source>
        <translation>Brisken startet jetzt beim Anmelden; um das abzustellen, entfernen Sie den Haken bei „Beim Anmelden automatisch starten“ unter Einstellungen, Allgemein.</translation>
    </message>
    <message>
        <source>Add a &amp;Work Timer</source>
        <translation>&amp;Arbeitszeit-Timer hinzufügen</translation>
    </message>
    <message>
        <source>Add an &amp;Alarm</source>
        <translation>&amp;Wecker hinzufügen</translation>
    </message>
    <message>
        <source>Add a World C&amp;lock</source>
        <translation>Welt&amp;uhr hinzufügen</translation>
    </message>
    <message>
        <source>Corvanta &amp;Web Site</source>
        <translation>&amp;Corvanta-Website</translation>
    </message>
    <message>
        <source>&amp;Brisken on the Web</source>
        <translation>Brisken im Inter&amp;net</translation>
    </message>
    <message>
        <source>&amp;Support</source>
        <translation>&amp;Unterstützung</translation>
    </message>
    <message>
        <source>&amp;Main Window</source>
        <translation>&amp;Hauptfenster</translation>
    </message>
    <message>
        <source>Add new &amp;Work Timer</source>
        <translation>Neuer &amp;Arbeitszeit-Timer</translation>
    </message>
    <message>
        <source>Add new A&amp;larm</source>
        <translation>Neuer &amp;Wecker</translation>
    </message>
    <message>
        <source>Add new World &amp;Clock</source>
        <translation>Neue Welt&amp;uhr</translation>
    </message>
</context>
<context>
    <name>TMediaWorker</name>
    <message>
        <source>&quot;%1&quot; is not a sound file that can be played.</source>
        <translation>„%1“ ist keine abspielbare Klangdatei.</translation>
    </message>
    <message>
        <source>No sound output is available: sounds cannot be heard.</source>
        <translation>Keine Tonausgabe verfügbar: Klänge sind nicht zu hören.</translation>
    </message>
</context>
<context>
    <name>TMissedAlarms</name>
    <message>
        <source>Missed alarm: %1 (at %2)</source>
        <translation>Verpasster Wecker: %1 (um %2)</translation>
    </message>
    <message>
        <source>%1 (missed at %2)</source>
        <translation>%1 (verpasst um %2)</translation>
    </message>
</context>
<context>
    <name>TOptionsForm</name>
    <message>
        <source>Configuration</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want to reset the current configuration to the </source>
        <translation>Möchten Sie die aktuellen Einstellungen wirklich auf die </translation>
    </message>
    <message>
        <source>default settings?</source>
        <translation>Standardwerte zurücksetzen?</translation>
    </message>
    <message>
        <source>Customize your favorite time management application</source>
        <translation>Passen Sie Ihr bevorzugtes Zeitmanagement-Programm an</translation>
    </message>
    <message>
        <source>Remember tool last worked with</source>
        <translation>Zuletzt benutztes Werkzeug merken</translation>
    </message>
    <message>
        <source>Minimize to system tray</source>
        <translation>Ins Benachrichtigungsfeld minimieren</translation>
    </message>
    <message>
        <source>Stick main window to screen borders</source>
        <translation>Hauptfenster an den Bildschirmrändern einrasten lassen</translation>
    </message>
    <message>
        <source>Autostart on login</source>
        <translation>Beim Anmelden automatisch starten</translation>
    </message>
    <message>
        <source>Specify if you want this app to start automatically</source>
        <translation>Legt fest, ob dieses Programm automatisch starten soll</translation>
    </message>
    <message>
        <source>Minimize on startup</source>
        <translation>Beim Start minimieren</translation>
    </message>
    <message>
        <source> Autosave application&apos;s data </source>
        <translation> Programmdaten automatisch speichern </translation>
    </message>
    <message>
        <source>Never (only on exit)</source>
        <translation>Nie (nur beim Beenden)</translation>
    </message>
    <message>
        <source>Every minute</source>
        <translation>Jede Minute</translation>
    </message>
    <message>
        <source>Every 3 minutes</source>
        <translation>Alle 3 Minuten</translation>
    </message>
    <message>
        <source>Every 10 minutes</source>
        <translation>Alle 10 Minuten</translation>
    </message>
    <message>
        <source>Every 30 minutes</source>
        <translation>Alle 30 Minuten</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>Jede Stunde</translation>
    </message>
    <message>
        <source> General </source>
        <translation> Allgemein </translation>
    </message>
    <message>
        <source> Startup </source>
        <translation> Programmstart </translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source> T&amp;heme </source>
        <translation> &amp;Design </translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Office XP</source>
        <translation>Office XP</translation>
    </message>
    <message>
        <source>Stripes</source>
        <translation>Streifen</translation>
    </message>
    <message>
        <source>Office 2003</source>
        <translation>Office 2003</translation>
    </message>
    <message>
        <source>Change the form appearance</source>
        <translation>Ändert das Aussehen der Fenster</translation>
    </message>
    <message>
        <source>Navigation Bar visible</source>
        <translation>Navigationsleiste anzeigen</translation>
    </message>
    <message>
        <source>Show/Hide the navigation bar (on the left)</source>
        <translation>Blendet die Navigationsleiste (links) ein oder aus</translation>
    </message>
    <message>
        <source>Status Bar visible</source>
        <translation>Statusleiste anzeigen</translation>
    </message>
    <message>
        <source>Show/Hide the status bar</source>
        <translation>Blendet die Statusleiste ein oder aus</translation>
    </message>
    <message>
        <source> Show Elements </source>
        <translation> Elemente anzeigen </translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source> Update </source>
        <translation> Aktualisierung </translation>
    </message>
    <message>
        <source>Manually</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Every Hour</source>
        <translation>Stündlich</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Auto Sync frequency. Weekly is recommended.</source>
        <translation>Häufigkeit des automatischen Abgleichs. Empfohlen: wöchentlich.</translation>
    </message>
    <message>
        <source>There is no need for you to specify host address or any other options because Brisken is using a smart algorithm to find the best server available and use it thus allowing you not to bother with this.</source>
        <translation>Sie müssen weder eine Serveradresse noch andere Optionen angeben: Brisken findet mit einem intelligenten Verfahren den besten verfügbaren Server und verwendet ihn, sodass Sie sich darum nicht kümmern müssen.</translation>
    </message>
    <message>
        <source> Time Servers </source>
        <translation> Zeitserver </translation>
    </message>
    <message>
        <source>Time Sync</source>
        <translation>Zeitabgleich</translation>
    </message>
    <message>
        <source>Set to &amp;Defaults</source>
        <translation>&amp;Standardwerte</translation>
    </message>
    <message>
        <source>Sets the settings to their defaults</source>
        <translation>Setzt die Einstellungen auf ihre Standardwerte zurück</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Time &amp;server:</source>
        <translation>&amp;Zeitserver:</translation>
    </message>
    <message>
        <source>A host name or address, with &quot;:port&quot; when the server does not answer on port 123</source>
        <translation>Ein Hostname oder eine Adresse, mit „:Port“, wenn der Server nicht auf Port 123 antwortet</translation>
    </message>
    <message>
        <source>Ask about time away from the computer &amp;after:</source>
        <translation>Bei Abwesenheit vom Computer fragen &amp;nach:</translation>
    </message>
    <message>
        <source> min</source>
        <translation> Min.</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Mouse and keyboard activity cannot be watched in this session, so time away cannot be noticed.</source>
        <translation>Maus- und Tastaturaktivität kann in dieser Sitzung nicht beobachtet werden, daher wird Abwesenheit nicht bemerkt.</translation>
    </message>
    <message>
        <source> Time Away </source>
        <translation> Abwesenheit </translation>
    </message>
    <message>
        <source>Work Timer</source>
        <translation>Arbeitszeit</translation>
    </message>
    <message>
        <source>While a timer you started yourself runs and neither mouse nor keyboard is used for this long, you are asked whether the time away counts. 0 turns the question off.</source>
        <translation>Läuft ein Timer, den Sie selbst gestartet haben, und werden Maus und Tastatur so lange nicht benutzt, werden Sie gefragt, ob die Zeit der Abwesenheit zählt. 0 schaltet die Frage ab.</translation>
    </message>
    <message>
        <source>Share work sessions through this &amp;folder:</source>
        <translation>Arbeitssitzungen über diesen Or&amp;dner teilen:</translation>
    </message>
    <message>
        <source>Not shared</source>
        <translation>Nicht geteilt</translation>
    </message>
    <message>
        <source>A folder that a syncer (Syncthing, Nextcloud, a network share) keeps the same on all your computers; empty: off</source>
        <translation>Ein Ordner, den ein Synchronisierer (Syncthing, Nextcloud, eine Netzwerkfreigabe) auf allen Ihren Computern gleich hält; leer: aus</translation>
    </message>
    <message>
        <source>C&amp;hoose...</source>
        <translation>&amp;Wählen …</translation>
    </message>
    <message>
        <source>Shared Folder</source>
        <translation>Geteilter Ordner</translation>
    </message>
    <message>
        <source>This computer&apos;s &amp;name:</source>
        <translation>&amp;Name dieses Computers:</translation>
    </message>
    <message>
        <source>Each computer writes only its own file into the folder and reads the others&apos;: the reports and the work sessions then show the time of all your computers. The timers&apos; totals stay each computer&apos;s own.</source>
        <translation>Jeder Computer schreibt nur seine eigene Datei in den Ordner und liest die der anderen: Die Berichte und die Arbeitssitzungen zeigen dann die Zeit aller Ihrer Computer. Die Gesamtzeiten der Timer bleiben die des jeweiligen Computers.</translation>
    </message>
    <message>
        <source> Several Computers </source>
        <translation> Mehrere Computer </translation>
    </message>
    <message>
        <source>Computers</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source> Calendar (CalDAV) </source>
        <translation> Kalender (CalDAV) </translation>
    </message>
    <message>
        <source>Not published</source>
        <translation>Nicht veröffentlicht</translation>
    </message>
    <message>
        <source>The address of a calendar collection, such as https://example.org/radicale/me/work/; empty: off</source>
        <translation>Die Adresse einer Kalendersammlung, etwa https://example.org/radicale/me/work/; leer: aus</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Kept by the desktop&apos;s Secret Service; type a new one to change it</source>
        <translation>Vom Geheimnisdienst der Arbeitsumgebung aufbewahrt; geben Sie ein neues ein, um es zu ändern</translation>
    </message>
    <message>
        <source>Calendar &amp;address:</source>
        <translation>&amp;Adresse des Kalenders:</translation>
    </message>
    <message>
        <source>&amp;User name:</source>
        <translation>&amp;Benutzername:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>This desktop shows no notification area (system tray): closing the window ends Brisken, and a minimized start shows the window minimized.</source>
        <translation>Diese Arbeitsumgebung zeigt kein Benachrichtigungsfeld: Schließen des Fensters beendet Brisken, und ein minimierter Start zeigt das Fenster minimiert.</translation>
    </message>
    <message>
        <source>Wake the computer for alarms</source>
        <translation>Computer für Wecker aufwecken</translation>
    </message>
    <message>
        <source> Alarms </source>
        <translation> Wecker </translation>
    </message>
    <message>
        <source>A suspended computer wakes two minutes before the next alarm, through %1.</source>
        <translation>Ein Computer im Ruhezustand wacht zwei Minuten vor dem nächsten Wecker auf, über %1.</translation>
    </message>
    <message>
        <source>High Contrast</source>
        <translation>Hoher Kontrast</translation>
    </message>
</context>
<context>
    <name>TPPickForm</name>
    <message>
        <source>App Picker</source>
        <translation>Programmauswahl</translation>
    </message>
    <message>
        <source>Choose a program from the list</source>
        <translation>Wählen Sie ein Programm aus der Liste</translation>
    </message>
    <message>
        <source>List of currently active apps</source>
        <translation>Liste der laufenden Programme</translation>
    </message>
    <message>
        <source>&amp;Pick</source>
        <translation>&amp;Auswählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Programs</source>
        <translation>Programme</translation>
    </message>
</context>
<context>
    <name>TPageHeader</name>
    <message>
        <source>Get Help</source>
        <translation>Hilfe anzeigen</translation>
    </message>
</context>
<context>
    <name>TQtSoundBackend</name>
    <message>
        <source>The sound &quot;%1&quot; did not finish playing.</source>
        <translation>Der Klang „%1“ wurde nicht zu Ende abgespielt.</translation>
    </message>
</context>
<context>
    <name>TSessionEditForm</name>
    <message>
        <source>Edit Session</source>
        <translation>Sitzung bearbeiten</translation>
    </message>
    <message>
        <source>When you worked on this project.</source>
        <translation>Wann Sie an diesem Projekt gearbeitet haben.</translation>
    </message>
    <message>
        <source>Started:</source>
        <translation>Begonnen:</translation>
    </message>
    <message>
        <source>Stopped:</source>
        <translation>Beendet:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Add Session</source>
        <translation>Sitzung hinzufügen</translation>
    </message>
    <message>
        <source>Time you worked on this project without the timer.</source>
        <translation>Zeit, die Sie ohne laufenden Timer an diesem Projekt gearbeitet haben.</translation>
    </message>
</context>
<context>
    <name>TSettings</name>
    <message>
        <source>The configuration file &apos;config.xml&apos; contains invalid data!</source>
        <translation>Die Konfigurationsdatei „config.xml“ enthält ungültige Daten!</translation>
    </message>
</context>
<context>
    <name>TSharedSessionsWatch</name>
    <message>
        <source>The shared folder %1 cannot be found.</source>
        <translation>Der geteilte Ordner %1 ist nicht zu finden.</translation>
    </message>
</context>
<context>
    <name>TSntpClient</name>
    <message>
        <source>The time server&apos;s reply is too short.</source>
        <translation>Die Antwort des Zeitservers ist zu kurz.</translation>
    </message>
    <message>
        <source>The time server is not synchronized.</source>
        <translation>Der Zeitserver ist nicht synchronisiert.</translation>
    </message>
    <message>
        <source>The time server refused the request or gave an invalid stratum.</source>
        <translation>Der Zeitserver hat die Anfrage abgelehnt oder ein ungültiges Stratum geliefert.</translation>
    </message>
    <message>
        <source>The time server&apos;s reply carries no time.</source>
        <translation>Die Antwort des Zeitservers enthält keine Uhrzeit.</translation>
    </message>
    <message>
        <source>The time server&apos;s reply is invalid.</source>
        <translation>Die Antwort des Zeitservers ist ungültig.</translation>
    </message>
    <message>
        <source>The time server address is malformed.</source>
        <translation>Die Adresse des Zeitservers ist fehlerhaft.</translation>
    </message>
    <message>
        <source>No time server is set.</source>
        <translation>Es ist kein Zeitserver eingestellt.</translation>
    </message>
    <message>
        <source>The time server&apos;s name is too long.</source>
        <translation>Der Name des Zeitservers ist zu lang.</translation>
    </message>
    <message>
        <source>The time server&apos;s port is not valid.</source>
        <translation>Der Port des Zeitservers ist ungültig.</translation>
    </message>
    <message>
        <source>The time server&apos;s name could not be resolved.</source>
        <translation>Der Name des Zeitservers konnte nicht aufgelöst werden.</translation>
    </message>
    <message>
        <source>The network could not be used.</source>
        <translation>Das Netzwerk konnte nicht verwendet werden.</translation>
    </message>
    <message>
        <source>The request could not be sent to the time server.</source>
        <translation>Die Anfrage konnte nicht an den Zeitserver gesendet werden.</translation>
    </message>
    <message>
        <source>The time server did not answer.</source>
        <translation>Der Zeitserver hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>The request was cancelled.</source>
        <translation>Die Anfrage wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The time server could not be reached.</source>
        <translation>Der Zeitserver ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>This computer has no network connection.</source>
        <translation>Dieser Computer hat keine Netzwerkverbindung.</translation>
    </message>
</context>
<context>
    <name>TSoundPlayButton</name>
    <message>
        <source>Play this sound once</source>
        <translation>Diesen Klang einmal abspielen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
</context>
<context>
    <name>TSoundPlayer</name>
    <message>
        <source>The sound file &quot;%1&quot; does not exist.</source>
        <translation>Die Klangdatei „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a sound file that can be played.</source>
        <translation>„%1“ ist keine abspielbare Klangdatei.</translation>
    </message>
    <message>
        <source>The sound &quot;%1&quot; could not be played: %2</source>
        <translation>Der Klang „%1“ konnte nicht abgespielt werden: %2</translation>
    </message>
</context>
<context>
    <name>TSoundsPage</name>
    <message>
        <source>Enable Classic Clock Ticks (ticks every second)</source>
        <translation>Ticken klassischer Uhren einschalten (tickt jede Sekunde)</translation>
    </message>
    <message>
        <source>Imitates the ticks from real analog clocks</source>
        <translation>Ahmt das Ticken echter analoger Uhren nach</translation>
    </message>
    <message>
        <source> Sound every hour </source>
        <translation> Stündlicher Klang </translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Ring</source>
        <translation>Klingeln</translation>
    </message>
    <message>
        <source>Bell (continuous)</source>
        <translation>Glocke (fortlaufend)</translation>
    </message>
    <message>
        <source>File name for the ring sound</source>
        <translation>Dateiname des Klingelklangs</translation>
    </message>
    <message>
        <source>File name for the bell sound</source>
        <translation>Dateiname des Glockenklangs</translation>
    </message>
    <message>
        <source>Sound every hour</source>
        <translation>Stündlicher Klang</translation>
    </message>
    <message>
        <source>Wave files (*.wav);;MP3 files (*.mp3);;All files (*)</source>
        <translation>WAV-Dateien (*.wav);;MP3-Dateien (*.mp3);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>TStickyForm</name>
    <message>
        <source>Only one instance allowed for TStickyForm!</source>
        <translation>Nur eine Instanz von TStickyForm ist erlaubt!</translation>
    </message>
    <message>
        <source>Owner of TStickyForm component must be a form</source>
        <translation>Der Besitzer der Komponente TStickyForm muss ein Fenster sein</translation>
    </message>
</context>
<context>
    <name>TStopwatchForm</name>
    <message>
        <source>Stop Watch</source>
        <translation>Stoppuhr</translation>
    </message>
    <message>
        <source>Ready, Steady, Go!</source>
        <translation>Auf die Plätze, fertig, los!</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Start the timer</source>
        <translation>Startet die Zeitmessung</translation>
    </message>
    <message>
        <source>&amp;Lap</source>
        <translation>&amp;Runde</translation>
    </message>
    <message>
        <source>Hold the current time but do not stop the timer</source>
        <translation>Hält die aktuelle Zeit fest, ohne die Zeitmessung anzuhalten</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>Reset the timer</source>
        <translation>Setzt die Zeitmessung zurück</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Stop watch time</source>
        <translation>Zeit der Stoppuhr</translation>
    </message>
</context>
<context>
    <name>TSyncSchedule</name>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message numerus="yes">
        <source>In %n days</source>
        <translation>
            <numerusform>In %n Tag</numerusform>
            <numerusform>In %n Tagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>Vor %n Tag</numerusform>
            <numerusform>Vor %n Tagen</numerusform>
        </translation>
    </message>
    <message>
        <source>Manually</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>By the system</source>
        <translation>Durch das System</translation>
    </message>
</context>
<context>
    <name>TSystemTimeState</name>
    <message>
        <source>The system keeps this computer&apos;s clock synchronized by itself, so Brisken leaves it alone: Synchronize only measures how far the clock is off.</source>
        <translation>Das System hält die Uhr dieses Computers selbst synchron, daher lässt Brisken sie unverändert: „Synchronisieren“ misst nur, wie weit die Uhr abweicht.</translation>
    </message>
    <message>
        <source>The system&apos;s own time synchronization is on, though it has not reached a time server yet. Brisken leaves the clock to it: Synchronize only measures how far the clock is off.</source>
        <translation>Die Zeitsynchronisation des Systems ist eingeschaltet, hat aber noch keinen Zeitserver erreicht. Brisken überlässt ihr die Uhr: „Synchronisieren“ misst nur, wie weit die Uhr abweicht.</translation>
    </message>
</context>
<context>
    <name>TTimeSync</name>
    <message>
        <source>Started</source>
        <translation>Gestartet</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Beendet</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>TTimeSyncPage</name>
    <message>
        <source> Your time </source>
        <translation> Ihre Zeit </translation>
    </message>
    <message>
        <source> Real time </source>
        <translation> Genaue Zeit </translation>
    </message>
    <message>
        <source>Round-trip delay to the time server and the server&apos;s distance from its reference clock (stratum)</source>
        <translation>Laufzeit zum Zeitserver und zurück sowie der Abstand des Servers von seiner Referenzuhr (Stratum)</translation>
    </message>
    <message>
        <source>&amp;Get Time</source>
        <translation>&amp;Zeit abfragen</translation>
    </message>
    <message>
        <source>Click to get the current time (this does not synchronize)</source>
        <translation>Fragt die aktuelle Zeit ab (ohne zu synchronisieren)</translation>
    </message>
    <message>
        <source>S&amp;ynchronize</source>
        <translation>S&amp;ynchronisieren</translation>
    </message>
    <message>
        <source>Synchronize your PC&apos;s clock. Internet connection needed.</source>
        <translation>Synchronisiert die Uhr Ihres Rechners. Erfordert eine Internetverbindung.</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Time Synchronization depends on the Time Zone currently selected for your PC. If it is not set correctly the synchronization will not work properly.</source>
        <translation>Die Zeitsynchronisation hängt von der Zeitzone ab, die auf Ihrem Rechner eingestellt ist. Ist sie falsch eingestellt, funktioniert die Synchronisation nicht richtig.</translation>
    </message>
    <message>
        <source>Change Time Zone Now</source>
        <translation>Zeitzone jetzt ändern</translation>
    </message>
    <message>
        <source>You need a connection to Internet in order to perform time synchronization.</source>
        <translation>Für die Zeitsynchronisation benötigen Sie eine Internetverbindung.</translation>
    </message>
    <message>
        <source>Connect Now</source>
        <translation>Jetzt verbinden</translation>
    </message>
    <message>
        <source>Last time synchronized:</source>
        <translation>Zuletzt synchronisiert:</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Next time for synchronization:</source>
        <translation>Nächste Synchronisation:</translation>
    </message>
    <message>
        <source> Status </source>
        <translation> Status </translation>
    </message>
    <message>
        <source>Delay %1 ms, stratum %2</source>
        <translation>Verzögerung %1 ms, Stratum %2</translation>
    </message>
    <message>
        <source>No program to change the time zone was found; use your desktop&apos;s settings.</source>
        <translation>Kein Programm zum Ändern der Zeitzone gefunden; verwenden Sie die Einstellungen Ihrer Arbeitsumgebung.</translation>
    </message>
    <message>
        <source>No program to set up the network was found; use your desktop&apos;s settings.</source>
        <translation>Kein Programm zum Einrichten des Netzwerks gefunden; verwenden Sie die Einstellungen Ihrer Arbeitsumgebung.</translation>
    </message>
    <message>
        <source>Not synchronised yet (no network)</source>
        <translation>Noch nicht synchronisiert (kein Netzwerk)</translation>
    </message>
    <message>
        <source>Brisken tries again at %1.</source>
        <translation>Brisken versucht es um %1 erneut.</translation>
    </message>
</context>
<context>
    <name>TTimeZonesForm</name>
    <message>
        <source> (zone %1)</source>
        <translation> (Zone %1)</translation>
    </message>
    <message>
        <source>Time Zones</source>
        <translation>Zeitzonen</translation>
    </message>
    <message>
        <source>Time zone map</source>
        <translation>Zeitzonenkarte</translation>
    </message>
</context>
<context>
    <name>TTimedatedClockSetter</name>
    <message>
        <source>The clock was not set: automatic time synchronization is on.</source>
        <translation>Die Uhr wurde nicht gestellt: Die automatische Zeitsynchronisation ist eingeschaltet.</translation>
    </message>
    <message>
        <source>The clock was not set: permission was refused.</source>
        <translation>Die Uhr wurde nicht gestellt: Die Berechtigung wurde verweigert.</translation>
    </message>
    <message>
        <source>The clock was not set: the system&apos;s time service is not available.</source>
        <translation>Die Uhr wurde nicht gestellt: Der Zeitdienst des Systems ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The clock was not set: %1</source>
        <translation>Die Uhr wurde nicht gestellt: %1</translation>
    </message>
    <message>
        <source>The clock was not set: an earlier setting still waits for authorization.</source>
        <translation>Die Uhr wurde nicht gestellt: Eine frühere Einstellung wartet noch auf die Berechtigung.</translation>
    </message>
    <message>
        <source>The clock was not set: no authorization was given in time.</source>
        <translation>Die Uhr wurde nicht gestellt: Die Berechtigung wurde nicht rechtzeitig erteilt.</translation>
    </message>
</context>
<context>
    <name>TTrayTimers</name>
    <message>
        <source>%1: %2 now, %3 in all</source>
        <translation>%1: %2 jetzt, %3 insgesamt</translation>
    </message>
    <message>
        <source>Brisken</source>
        <translation>Brisken</translation>
    </message>
</context>
<context>
    <name>TWaylandIdleActivitySource</name>
    <message>
        <source>Wayland idle notification (ext-idle-notify-v1)</source>
        <translation>Wayland-Leerlaufmeldung (ext-idle-notify-v1)</translation>
    </message>
    <message>
        <source>KDE Wayland idle protocol (org_kde_kwin_idle)</source>
        <translation>KDE-Wayland-Leerlaufprotokoll (org_kde_kwin_idle)</translation>
    </message>
</context>
<context>
    <name>TWorkChart</name>
    <message>
        <source>No time recorded in this period.</source>
        <translation>In diesem Zeitraum wurde keine Zeit erfasst.</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
</context>
<context>
    <name>TWorkReportsForm</name>
    <message>
        <source>Work Reports</source>
        <translation>Arbeitsberichte</translation>
    </message>
    <message>
        <source>Where the time went: time per project and day.</source>
        <translation>Wohin die Zeit ging: Zeit je Projekt und Tag.</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Previous period</source>
        <translation>Vorheriger Zeitraum</translation>
    </message>
    <message>
        <source>Next period</source>
        <translation>Nächster Zeitraum</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>The period that holds today</source>
        <translation>Der Zeitraum, der den heutigen Tag enthält</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Timesheet as CSV...</source>
        <translation>Stundenzettel als CSV …</translation>
    </message>
    <message>
        <source>Sessions as iCalendar...</source>
        <translation>Sitzungen als iCalendar …</translation>
    </message>
    <message>
        <source>Chart and Timesheet as PDF...</source>
        <translation>Diagramm und Stundenzettel als PDF …</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>All Projects</source>
        <translation>Alle Projekte</translation>
    </message>
    <message numerus="yes">
        <source>%n Project(s)</source>
        <translation>
            <numerusform>%n Projekt</numerusform>
            <numerusform>%n Projekte</numerusform>
        </translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Adjustments</source>
        <translation>Anpassungen</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>Work report %1 to %2</source>
        <translation>Arbeitsbericht %1 bis %2</translation>
    </message>
    <message>
        <source>Export Timesheet</source>
        <translation>Stundenzettel exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Export Sessions</source>
        <translation>Sitzungen exportieren</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics)</source>
        <translation>iCalendar-Dateien (*.ics)</translation>
    </message>
    <message>
        <source>Export Report</source>
        <translation>Bericht exportieren</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>The report could not be written to %1: %2</source>
        <translation>Der Bericht konnte nicht nach %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the PDF could not be drawn</source>
        <translation>das PDF konnte nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>With the sessions of %1, shared through the folder. Of the total, %2 was recorded on this computer (%3).</source>
        <translation>Mit den Sitzungen von %1, geteilt über den Ordner. Von der Summe wurden %2 auf diesem Computer (%3) erfasst.</translation>
    </message>
    <message>
        <source>Times are exact to the second.</source>
        <translation>Die Zeiten sind sekundengenau.</translation>
    </message>
    <message>
        <source>Times are rounded to the minute so that each total is the sum of the times above and beside it; the grand total is the exact total, rounded. A time&apos;s tooltip gives it to the second.</source>
        <translation>Die Zeiten sind so auf Minuten gerundet, dass jede Summe die Summe der Zeiten darüber und daneben ist; die Gesamtsumme ist die genaue Summe, gerundet. Der Tooltip einer Zeit nennt sie sekundengenau.</translation>
    </message>
    <message>
        <source>A running timer (marked ▶) counts up to now, %1.</source>
        <translation>Ein laufender Timer (mit ▶ markiert) zählt bis jetzt, %1.</translation>
    </message>
    <message>
        <source>%1 is running: its time counts up to now.</source>
        <translation>%1 läuft: seine Zeit zählt bis jetzt.</translation>
    </message>
    <message>
        <source>Timesheet</source>
        <translation>Stundenzettel</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>The projects the report shows</source>
        <translation>Die Projekte, die der Bericht zeigt</translation>
    </message>
</context>
<context>
    <name>TWorkSessionsForm</name>
    <message>
        <source>Work Sessions</source>
        <translation>Arbeitssitzungen</translation>
    </message>
    <message>
        <source>A history of the job done by you on this project.</source>
        <translation>Ein Verlauf Ihrer Arbeit an diesem Projekt.</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Begonnen</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Beendet</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete current project&apos;s work sessions information?</source>
        <translation>Möchten Sie die Arbeitssitzungen des aktuellen Projekts wirklich löschen?</translation>
    </message>
    <message>
        <source>&amp;Keep the timer&apos;s total when sessions change</source>
        <translation>Gesamtzeit des Timers beibehal&amp;ten, wenn sich Sitzungen ändern</translation>
    </message>
    <message>
        <source>The difference is then listed as an adjustment, so the list still adds up</source>
        <translation>Der Unterschied wird dann als Anpassung aufgeführt, sodass die Liste weiterhin aufgeht</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen …</translation>
    </message>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Bearbeiten …</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Anpassung</translation>
    </message>
    <message numerus="yes">
        <source>Listed: %1 in %n entries; timer&apos;s total: %2</source>
        <translation>
            <numerusform>Aufgeführt: %1 in %n Eintrag; Gesamtzeit des Timers: %2</numerusform>
            <numerusform>Aufgeführt: %1 in %n Einträgen; Gesamtzeit des Timers: %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Selected: %1 in %n entries</source>
        <translation>
            <numerusform>Ausgewählt: %1 in %n Eintrag</numerusform>
            <numerusform>Ausgewählt: %1 in %n Einträgen</numerusform>
        </translation>
    </message>
    <message>
        <source>The timer&apos;s total stays; the difference is listed as an adjustment.</source>
        <translation>Die Gesamtzeit des Timers bleibt; der Unterschied wird als Anpassung aufgeführt.</translation>
    </message>
    <message>
        <source>Their time is taken off the timer&apos;s total.</source>
        <translation>Ihre Zeit wird von der Gesamtzeit des Timers abgezogen.</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n session(s)?</source>
        <translation>
            <numerusform>%n Sitzung löschen?</numerusform>
            <numerusform>%n Sitzungen löschen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message numerus="yes">
        <source>Other computers: %1 in %n sessions</source>
        <translation>
            <numerusform>Andere Computer: %1 in %n Sitzung</numerusform>
            <numerusform>Andere Computer: %1 in %n Sitzungen</numerusform>
        </translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sitzungen</translation>
    </message>
</context>
<context>
    <name>TWorkTimeForm</name>
    <message>
        <source>Work Time</source>
        <translation>Arbeitszeit</translation>
    </message>
    <message>
        <source>Work Timer</source>
        <translation>Arbeitszeit-Timer</translation>
    </message>
    <message>
        <source>Specify the work timer&apos;s settings</source>
        <translation>Legen Sie die Einstellungen des Arbeitszeit-Timers fest</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Title of the work/project</source>
        <translation>Titel der Arbeit bzw. des Projekts</translation>
    </message>
    <message>
        <source>Only Manually</source>
        <translation>Nur manuell</translation>
    </message>
    <message>
        <source>Start this project manually</source>
        <translation>Dieses Projekt von Hand starten</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Start this project automatically</source>
        <translation>Dieses Projekt automatisch starten</translation>
    </message>
    <message>
        <source> Count when </source>
        <translation> Zählen, wenn </translation>
    </message>
    <message>
        <source>When these programs are running:</source>
        <translation>Wenn diese Programme laufen:</translation>
    </message>
    <message>
        <source>When these programs are NOT running:</source>
        <translation>Wenn diese Programme NICHT laufen:</translation>
    </message>
    <message>
        <source>Only when there is mouse activity</source>
        <translation>Nur bei Mausaktivität</translation>
    </message>
    <message>
        <source>This timer will be started only when there is mouse activity</source>
        <translation>Dieser Timer läuft nur, wenn die Maus benutzt wird</translation>
    </message>
    <message>
        <source>Only when there is keyboard activity</source>
        <translation>Nur bei Tastaturaktivität</translation>
    </message>
    <message>
        <source>This timer will be started only when there is keyboard activity</source>
        <translation>Dieser Timer läuft nur, wenn die Tastatur benutzt wird</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>New from list of running apps</source>
        <translation>Neu aus der Liste laufender Programme</translation>
    </message>
    <message>
        <source>New from list of predefined app names</source>
        <translation>Neu aus der Liste vordefinierter Programmnamen</translation>
    </message>
    <message>
        <source>Browse for New</source>
        <translation>Neu aus Datei auswählen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>New program</source>
        <translation>Neues Programm</translation>
    </message>
    <message>
        <source>Enter program (EXE file&apos;s name):</source>
        <translation>Programm eingeben (Name der ausführbaren Datei):</translation>
    </message>
    <message>
        <source>Enter program name:</source>
        <translation>Programmname eingeben:</translation>
    </message>
    <message>
        <source>Applications (*)</source>
        <translation>Programme (*)</translation>
    </message>
    <message>
        <source>You have to enter a title!</source>
        <translation>Sie müssen einen Titel eingeben!</translation>
    </message>
    <message>
        <source>A program of this name runs now</source>
        <translation>Ein Programm dieses Namens läuft gerade</translation>
    </message>
    <message>
        <source>No program of this name runs now</source>
        <translation>Kein Programm dieses Namens läuft gerade</translation>
    </message>
    <message>
        <source>Mouse and keyboard activity cannot be watched in this session: a timer with either box checked does not count.</source>
        <translation>Maus- und Tastaturaktivität kann in dieser Sitzung nicht beobachtet werden: Ein Timer mit einer dieser Bedingungen zählt nicht.</translation>
    </message>
    <message>
        <source>This session reports only how long it has been idle, not whether the mouse or the keyboard was used: each box counts any input.</source>
        <translation>Diese Sitzung meldet nur, wie lange keine Eingabe erfolgte, nicht ob Maus oder Tastatur benutzt wurde: Beide Bedingungen zählen jede Eingabe.</translation>
    </message>
    <message>
        <source>For the list &quot;%1&quot;</source>
        <translation>Für die Liste „%1“</translation>
    </message>
</context>
<context>
    <name>TWorkTimerPage</name>
    <message>
        <source> &amp;New </source>
        <translation> &amp;Neu </translation>
    </message>
    <message>
        <source>Add new work timer</source>
        <translation>Neuen Timer hinzufügen</translation>
    </message>
    <message>
        <source> &amp;Edit </source>
        <translation> &amp;Bearbeiten </translation>
    </message>
    <message>
        <source>Edit selected work timer</source>
        <translation>Ausgewählten Timer bearbeiten</translation>
    </message>
    <message>
        <source> &amp;Delete </source>
        <translation> &amp;Löschen </translation>
    </message>
    <message>
        <source>Delete selected work timer</source>
        <translation>Ausgewählten Timer löschen</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source> Timing info </source>
        <translation> Zeitangaben </translation>
    </message>
    <message>
        <source> Time worked </source>
        <translation> Gearbeitete Zeit </translation>
    </message>
    <message>
        <source>The time worked on this session</source>
        <translation>Die in dieser Sitzung gearbeitete Zeit</translation>
    </message>
    <message>
        <source>The total time worked on this project</source>
        <translation>Die insgesamt an diesem Projekt gearbeitete Zeit</translation>
    </message>
    <message>
        <source>This session:</source>
        <translation>Diese Sitzung:</translation>
    </message>
    <message>
        <source>Total time:</source>
        <translation>Gesamtzeit:</translation>
    </message>
    <message>
        <source>Adjust Timer</source>
        <translation>Timer anpassen</translation>
    </message>
    <message>
        <source>Resets the total time for the selected timer</source>
        <translation>Setzt die Gesamtzeit des ausgewählten Timers neu</translation>
    </message>
    <message>
        <source>See Work Sessions</source>
        <translation>Arbeitssitzungen ansehen</translation>
    </message>
    <message>
        <source>Not running</source>
        <translation>Läuft nicht</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Starten</translation>
    </message>
    <message>
        <source>Start/Stop a manual timer</source>
        <translation>Startet oder stoppt einen manuellen Timer</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Running now</source>
        <translation>Läuft gerade</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stoppen</translation>
    </message>
    <message>
        <source>Mouse and keyboard activity cannot be watched here: automatic timers that ask for activity will not count.</source>
        <translation>Maus- und Tastaturaktivität kann hier nicht beobachtet werden: Automatische Timer, die Aktivität voraussetzen, zählen nicht.</translation>
    </message>
    <message>
        <source>Activity from: %1</source>
        <translation>Aktivität erkannt über: %1</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this project?</source>
        <translation>Möchten Sie dieses Projekt wirklich löschen?</translation>
    </message>
    <message>
        <source>Work Reports</source>
        <translation>Arbeitsberichte</translation>
    </message>
    <message>
        <source>No work timers yet.
Click New to add one.</source>
        <translation>Noch keine Arbeitszeit-Timer.
Klicken Sie auf Neu, um einen anzulegen.</translation>
    </message>
    <message>
        <source>Work timers</source>
        <translation>Arbeitszeit-Timer</translation>
    </message>
</context>
<context>
    <name>TWorldClocks</name>
    <message>
        <source>Same time</source>
        <translation>Gleiche Zeit</translation>
    </message>
    <message>
        <source>%1%2 h</source>
        <translation>%1%2 Std.</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>TWorldTimePage</name>
    <message>
        <source> &amp;New </source>
        <translation> &amp;Neu </translation>
    </message>
    <message>
        <source>Add new world clock</source>
        <translation>Neue Weltuhr hinzufügen</translation>
    </message>
    <message>
        <source> &amp;Edit </source>
        <translation> &amp;Bearbeiten </translation>
    </message>
    <message>
        <source>Edit selected world clock</source>
        <translation>Ausgewählte Weltuhr bearbeiten</translation>
    </message>
    <message>
        <source> &amp;Delete </source>
        <translation> &amp;Löschen </translation>
    </message>
    <message>
        <source>Delete selected world clock</source>
        <translation>Ausgewählte Weltuhr löschen</translation>
    </message>
    <message>
        <source>City/Person</source>
        <translation>Stadt/Person</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Click to see a map of the world time zones</source>
        <translation>Klicken, um eine Weltkarte der Zeitzonen anzuzeigen</translation>
    </message>
    <message>
        <source> Time </source>
        <translation> Uhrzeit </translation>
    </message>
    <message>
        <source>Current time at the selected time zone</source>
        <translation>Aktuelle Uhrzeit in der ausgewählten Zeitzone</translation>
    </message>
    <message>
        <source>City/Person:</source>
        <translation>Stadt/Person:</translation>
    </message>
    <message>
        <source>Time Zone:</source>
        <translation>Zeitzone:</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this world clock?</source>
        <translation>Möchten Sie diese Weltuhr wirklich löschen?</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Unterschied</translation>
    </message>
    <message>
        <source>No world clocks yet.
Click New and type a city&apos;s name.</source>
        <translation>Noch keine Weltuhren.
Klicken Sie auf Neu und geben Sie eine Stadt ein.</translation>
    </message>
    <message>
        <source>World clocks</source>
        <translation>Weltuhren</translation>
    </message>
</context>
<context>
    <name>TX11ActivitySource</name>
    <message>
        <source>X11 input events</source>
        <translation>X11-Eingabeereignisse</translation>
    </message>
    <message>
        <source>X11 idle time</source>
        <translation>X11-Leerlaufzeit</translation>
    </message>
</context>
<context>
    <name>TXMLNode</name>
    <message>
        <source>Could not convert variant of type (%1) into type (%2)</source>
        <translation>Der Wert vom Typ (%1) konnte nicht in den Typ (%2) umgewandelt werden</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Listenindex außerhalb des gültigen Bereichs (%1)</translation>
    </message>
</context>
<context>
    <name>Titles</name>
    <message>
        <source>The title is empty.</source>
        <translation>Der Titel ist leer.</translation>
    </message>
    <message>
        <source>The title holds a control character (a line break, a tab or the like).</source>
        <translation>Der Titel enthält ein Steuerzeichen (einen Zeilenumbruch, einen Tabulator oder dergleichen).</translation>
    </message>
    <message numerus="yes">
        <source>The title is longer than %n characters.</source>
        <translation>
            <numerusform>Der Titel ist länger als %n Zeichen.</numerusform>
            <numerusform>Der Titel ist länger als %n Zeichen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WorkHistory</name>
    <message>
        <source>The end must be after the start.</source>
        <translation>Das Ende muss nach dem Beginn liegen.</translation>
    </message>
    <message>
        <source>The session cannot end in the future.</source>
        <translation>Die Sitzung kann nicht in der Zukunft enden.</translation>
    </message>
    <message>
        <source>The session overlaps another one of this timer.</source>
        <translation>Die Sitzung überschneidet sich mit einer anderen dieses Timers.</translation>
    </message>
    <message>
        <source>The session overlaps the running session of this timer.</source>
        <translation>Die Sitzung überschneidet sich mit der laufenden Sitzung dieses Timers.</translation>
    </message>
</context>
</TS>
