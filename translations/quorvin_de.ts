<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Plays video and audio, from files and from the Internet, through the libmpv engine.</source>
        <translation>Spielt Video und Audio ab, aus Dateien und aus dem Internet, mit der Wiedergabe-Engine libmpv.</translation>
    </message>
    <message>
        <source>© 2026 the Quorvin developers</source>
        <translation>© 2026 die Quorvin-Entwickler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Playback engine: starts with the first file</source>
        <translation>Wiedergabe-Engine: startet mit der ersten Datei</translation>
    </message>
    <message>
        <source>Playback engine: %1</source>
        <translation>Wiedergabe-Engine: %1</translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 2 or later.</source>
        <translation>Freie Software unter der GNU General Public License, Version 2 oder neuer.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>How the video is drawn: embed (the engine draws into the window), opengl or sdl. Without it the platform decides.</source>
        <translation>Wie das Video gezeichnet wird: embed (die Engine zeichnet in das Fenster), opengl oder sdl. Ohne die Option entscheidet die Plattform.</translation>
    </message>
    <message>
        <source>Add the files to the playlist of the player that runs, without interrupting what it plays. With none running, a new player plays the first and queues the others.</source>
        <translation>Die Dateien an die Wiedergabeliste des laufenden Players anhängen, ohne zu unterbrechen, was er abspielt. Läuft keiner, spielt ein neuer Player die erste und reiht die übrigen ein.</translation>
    </message>
    <message>
        <source>Start a player of its own, even while one runs; it takes no files from later starts either. Without it a file goes to the player that runs, which plays it and comes to the front.</source>
        <translation>Einen eigenen Player starten, auch wenn schon einer läuft; er nimmt auch keine Dateien späterer Starts an. Ohne die Option geht eine Datei an den laufenden Player, der sie abspielt und in den Vordergrund kommt.</translation>
    </message>
    <message>
        <source>The file or URL to play. After &quot;--&quot; any name is a file, also one that starts with &quot;-&quot;.</source>
        <translation>Die Datei oder URL, die abgespielt wird. Nach „--“ ist jeder Name eine Datei, auch einer, der mit „-“ beginnt.</translation>
    </message>
    <message>
        <source>unknown renderer &quot;%1&quot;; choose embed, opengl or sdl</source>
        <translation>unbekannte Ausgabe „%1“; wählen Sie embed, opengl oder sdl</translation>
    </message>
    <message>
        <source>the running player does not answer; --new-window starts another</source>
        <translation>der laufende Player antwortet nicht; --new-window startet einen weiteren</translation>
    </message>
    <message>
        <source>more names than a player takes at once (%1, or 1 MiB)</source>
        <translation>mehr Namen, als ein Player auf einmal annimmt (%1 oder 1 MiB)</translation>
    </message>
</context>
<context>
    <name>ConfigDialog</name>
    <message>
        <source>Config</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Screenshot location</source>
        <translation>Speicherort für Bildschirmfotos</translation>
    </message>
    <message>
        <source>Same as video</source>
        <translation>Im Ordner des Videos</translation>
    </message>
    <message>
        <source>Always ask</source>
        <translation>Immer fragen</translation>
    </message>
    <message>
        <source>Specified directory</source>
        <translation>Festgelegter Ordner</translation>
    </message>
    <message>
        <source>Subtitles font</source>
        <translation>Schrift der Untertitel</translation>
    </message>
    <message>
        <source>Lorem ipsum dolor sit</source>
        <translation>Lorem ipsum dolor sit</translation>
    </message>
    <message>
        <source>Click to choose the subtitle font and colour</source>
        <translation>Klicken, um Schrift und Farbe der Untertitel zu wählen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DetailsDialog</name>
    <message>
        <source>File details</source>
        <translation>Dateiinformationen</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>Bilder/s</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Video Codec</source>
        <translation>Video-Codec</translation>
    </message>
    <message>
        <source>Audio Codec</source>
        <translation>Audio-Codec</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>Container</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>is a folder</source>
        <translation>ist ein Ordner</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>is longer than %1 bytes</source>
        <translation>ist länger als %1 Bytes</translation>
    </message>
    <message>
        <source>holds binary data</source>
        <translation>enthält Binärdaten</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>Open from URL</source>
        <translation>URL öffnen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>Load from file</source>
        <translation>Aus Datei laden</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Video Info</source>
        <translation>Videoinformationen</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Where playback stands in the file. Click or drag to go elsewhere; Left and Right go 5 seconds back and forward.</source>
        <translation>Wo die Wiedergabe in der Datei steht. Klicken oder ziehen, um an eine andere Stelle zu springen; die Pfeiltasten Links und Rechts springen 5 Sekunden zurück und vor.</translation>
    </message>
    <message>
        <source>Plays the file.</source>
        <translation>Spielt die Datei ab.</translation>
    </message>
    <message>
        <source>Pauses playback.</source>
        <translation>Hält die Wiedergabe an.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stops playback.</source>
        <translation>Beendet die Wiedergabe.</translation>
    </message>
    <message>
        <source>Back 10 seconds</source>
        <translation>10 Sekunden zurück</translation>
    </message>
    <message>
        <source>Goes 10 seconds back in the file.</source>
        <translation>Springt in der Datei 10 Sekunden zurück.</translation>
    </message>
    <message>
        <source>Forward 10 seconds</source>
        <translation>10 Sekunden vor</translation>
    </message>
    <message>
        <source>Goes 10 seconds forward in the file.</source>
        <translation>Springt in der Datei 10 Sekunden vor.</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Wiedergabeliste</translation>
    </message>
    <message>
        <source>Shows or hides the playlist.</source>
        <translation>Zeigt oder verbirgt die Wiedergabeliste.</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Sets the volume from 0 to 100 percent. The arrow keys change it by 5; Home and End set 0 and 100.</source>
        <translation>Stellt die Lautstärke von 0 bis 100 Prozent ein. Die Pfeiltasten ändern sie um 5; Pos1 und Ende stellen 0 und 100 ein.</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Ton aus</translation>
    </message>
    <message>
        <source>Turns the sound off.</source>
        <translation>Schaltet den Ton aus.</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Turns the sound back on.</source>
        <translation>Schaltet den Ton wieder ein.</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Chooses the playback speed from a menu.</source>
        <translation>Wählt die Wiedergabegeschwindigkeit aus einem Menü.</translation>
    </message>
    <message>
        <source>Shows the video on the whole screen.</source>
        <translation>Zeigt das Video auf dem ganzen Bildschirm.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>The settings were not read: %1. The defaults are used; at the close the file is kept as %2</source>
        <translation>Die Einstellungen wurden nicht gelesen: %1. Es gelten die Voreinstellungen; beim Schließen wird die Datei als %2 aufbewahrt</translation>
    </message>
    <message>
        <source>Speed: %1</source>
        <translation>Geschwindigkeit: %1</translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation>%1 wird geöffnet…</translation>
    </message>
    <message>
        <source>Cannot play %1: %2</source>
        <translation>%1 kann nicht abgespielt werden: %2</translation>
    </message>
    <message>
        <source>Speed %1</source>
        <translation>Geschwindigkeit %1</translation>
    </message>
    <message>
        <source>Pause or play</source>
        <translation>Anhalten oder abspielen</translation>
    </message>
    <message>
        <source>Fullscreen on or off</source>
        <translation>Vollbild ein oder aus</translation>
    </message>
    <message>
        <source>Leave fullscreen</source>
        <translation>Vollbild verlassen</translation>
    </message>
    <message>
        <source>Back 5 seconds</source>
        <translation>5 Sekunden zurück</translation>
    </message>
    <message>
        <source>Forward 5 seconds</source>
        <translation>5 Sekunden vor</translation>
    </message>
    <message>
        <source>Back 1 minute</source>
        <translation>1 Minute zurück</translation>
    </message>
    <message>
        <source>Forward 1 minute</source>
        <translation>1 Minute vor</translation>
    </message>
    <message>
        <source>To the start</source>
        <translation>Zum Anfang</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Lauter</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Leiser</translation>
    </message>
    <message>
        <source>Mute or unmute</source>
        <translation>Ton aus oder an</translation>
    </message>
    <message>
        <source>Slower: the previous speed</source>
        <translation>Langsamer: die vorige Geschwindigkeit</translation>
    </message>
    <message>
        <source>Faster: the next speed</source>
        <translation>Schneller: die nächste Geschwindigkeit</translation>
    </message>
    <message>
        <source>Normal speed</source>
        <translation>Normale Geschwindigkeit</translation>
    </message>
    <message>
        <source>Previous playlist entry</source>
        <translation>Voriger Eintrag der Wiedergabeliste</translation>
    </message>
    <message>
        <source>Next playlist entry</source>
        <translation>Nächster Eintrag der Wiedergabeliste</translation>
    </message>
    <message>
        <source>One frame forward (paused)</source>
        <translation>Ein Bild vor (angehalten)</translation>
    </message>
    <message>
        <source>One frame back (paused)</source>
        <translation>Ein Bild zurück (angehalten)</translation>
    </message>
    <message>
        <source>Open a file</source>
        <translation>Eine Datei öffnen</translation>
    </message>
    <message>
        <source>Show or hide the playlist</source>
        <translation>Wiedergabeliste zeigen oder verbergen</translation>
    </message>
    <message>
        <source>Video info</source>
        <translation>Videoinformationen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>What they do</source>
        <translation>Wirkung</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Volume %1%</source>
        <translation>Lautstärke %1 %</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>Nächster: %1</translation>
    </message>
    <message>
        <source>Previous: %1</source>
        <translation>Voriger: %1</translation>
    </message>
    <message>
        <source>End of the playlist</source>
        <translation>Ende der Wiedergabeliste</translation>
    </message>
    <message>
        <source>Start of the playlist</source>
        <translation>Anfang der Wiedergabeliste</translation>
    </message>
    <message>
        <source>Frame forward</source>
        <translation>Bild vor</translation>
    </message>
    <message>
        <source>Frame back</source>
        <translation>Bild zurück</translation>
    </message>
    <message>
        <source>Quorvin Playlist .QPL (*.qpl)</source>
        <translation>Quorvin-Wiedergabeliste .QPL (*.qpl)</translation>
    </message>
    <message>
        <source>M3U8 Playlist (*.m3u8)</source>
        <translation>M3U8-Wiedergabeliste (*.m3u8)</translation>
    </message>
    <message>
        <source>Other players&apos; playlists (*.m3u *.m3u8 *.pls)</source>
        <translation>Wiedergabelisten anderer Player (*.m3u *.m3u8 *.pls)</translation>
    </message>
    <message>
        <source>Save Playlist</source>
        <translation>Wiedergabeliste speichern</translation>
    </message>
    <message>
        <source>Load Playlist</source>
        <translation>Wiedergabeliste laden</translation>
    </message>
    <message>
        <source>The playlist was not saved: a playlist file holds one name a line, and this name holds a line break:
%1</source>
        <translation>Die Wiedergabeliste wurde nicht gespeichert: Eine Wiedergabelistendatei enthält einen Namen pro Zeile, und dieser Name enthält einen Zeilenumbruch:
%1</translation>
    </message>
    <message>
        <source>The playlist was not saved: a playlist file holds UTF-8 text, and this name is not UTF-8:
%1</source>
        <translation>Die Wiedergabeliste wurde nicht gespeichert: Eine Wiedergabelistendatei enthält UTF-8-Text, und dieser Name ist kein UTF-8:
%1</translation>
    </message>
    <message>
        <source>%1 is still being read; load another playlist once it is shown</source>
        <translation>%1 wird noch gelesen; laden Sie eine andere Wiedergabeliste, sobald diese angezeigt wird</translation>
    </message>
    <message>
        <source>Invalid playlist format</source>
        <translation>Ungültiges Format der Wiedergabeliste</translation>
    </message>
    <message>
        <source>%1 of the playlist&apos;s names held a NUL byte, which no file name holds; they were left out</source>
        <translation>%1 Namen der Wiedergabeliste enthielten ein NUL-Byte, das kein Dateiname enthalten kann; sie wurden ausgelassen</translation>
    </message>
    <message>
        <source>1 entry of %1 was left out: it is longer than 32 KiB, the most a playlist entry may hold</source>
        <translation>1 Eintrag aus %1 wurde ausgelassen: Er ist länger als 32 KiB, das Höchstmaß für einen Eintrag der Wiedergabeliste</translation>
    </message>
    <message>
        <source>%1 entries of %2 were left out: each is longer than 32 KiB, the most a playlist entry may hold</source>
        <translation>%1 Einträge aus %2 wurden ausgelassen: Jeder ist länger als 32 KiB, das Höchstmaß für einen Eintrag der Wiedergabeliste</translation>
    </message>
    <message>
        <source>1 line of %1 was left out: it names neither a file nor an address the player opens</source>
        <translation>1 Zeile aus %1 wurde ausgelassen: Sie nennt weder eine Datei noch eine Adresse, die der Player öffnet</translation>
    </message>
    <message>
        <source>%1 lines of %2 were left out: each names neither a file nor an address the player opens</source>
        <translation>%1 Zeilen aus %2 wurden ausgelassen: Jede nennt weder eine Datei noch eine Adresse, die der Player öffnet</translation>
    </message>
    <message>
        <source>Audio: %1</source>
        <translation>Tonspur: %1</translation>
    </message>
    <message>
        <source>Subtitles: %1</source>
        <translation>Untertitel: %1</translation>
    </message>
    <message>
        <source>Load subtitles</source>
        <translation>Untertitel laden</translation>
    </message>
    <message>
        <source>Not a subtitle file: %1</source>
        <translation>Keine Untertiteldatei: %1</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>Schärfen</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>Smart Blur</source>
        <translation>Selektiv weichzeichnen</translation>
    </message>
    <message>
        <source>Denoise</source>
        <translation>Entrauschen</translation>
    </message>
    <message>
        <source>Vibrance</source>
        <translation>Dynamik</translation>
    </message>
    <message>
        <source>Vintage</source>
        <translation>Vintage</translation>
    </message>
    <message>
        <source>Zoom %1%</source>
        <translation>Zoom %1 %</translation>
    </message>
    <message>
        <source>%1 is not available: this engine refused its filter (error %2)</source>
        <translation>%1 ist nicht verfügbar: Diese Engine hat den Filter abgelehnt (Fehler %2)</translation>
    </message>
    <message>
        <source>%1 on</source>
        <translation>%1 an</translation>
    </message>
    <message>
        <source>%1 off</source>
        <translation>%1 aus</translation>
    </message>
    <message>
        <source>Save screenshot</source>
        <translation>Bildschirmfoto speichern</translation>
    </message>
    <message>
        <source>PNG Image (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>A copy is still being saved</source>
        <translation>Eine Kopie wird noch gespeichert</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Saving a copy to %1</source>
        <translation>Eine Kopie wird unter %1 gespeichert</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 Video (*%1)</source>
        <translation>%1-Video (*%1)</translation>
    </message>
    <message>
        <source>Remember position</source>
        <translation>Position merken</translation>
    </message>
    <message>
        <source>Resumed at %1 — Home to start over</source>
        <translation>Fortgesetzt bei %1 — Pos1 beginnt von vorn</translation>
    </message>
    <message>
        <source>%1 is not there any more: it was moved, renamed or deleted, or its drive is not connected.</source>
        <translation>%1 ist nicht mehr vorhanden: Die Datei wurde verschoben, umbenannt oder gelöscht, oder ihr Laufwerk ist nicht angeschlossen.</translation>
    </message>
</context>
<context>
    <name>PlaylistFile</name>
    <message>
        <source>larger than 256 MiB, the most a playlist file may hold</source>
        <translation>größer als 256 MiB, das Höchstmaß für eine Wiedergabelistendatei</translation>
    </message>
</context>
<context>
    <name>PlaylistModel</name>
    <message>
        <source>Playlist</source>
        <translation>Wiedergabeliste</translation>
    </message>
</context>
<context>
    <name>PlaylistPanel</name>
    <message>
        <source>Save Playlist</source>
        <translation>Wiedergabeliste speichern</translation>
    </message>
    <message>
        <source>Load Playlist</source>
        <translation>Wiedergabeliste laden</translation>
    </message>
    <message>
        <source>Clear Playlist</source>
        <translation>Wiedergabeliste leeren</translation>
    </message>
</context>
<context>
    <name>RecentMenu</name>
    <message>
        <source>Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Clear Recent</source>
        <translation>Liste leeren</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>a named pipe</source>
        <translation>eine benannte Pipe</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>something other than a file</source>
        <translation>etwas anderes als eine Datei</translation>
    </message>
    <message>
        <source>%1, not a regular file</source>
        <translation>%1, keine reguläre Datei</translation>
    </message>
</context>
<context>
    <name>RenderChoice</name>
    <message>
        <source>Wayland has no windows of another program to embed; the video is drawn with OpenGL instead</source>
        <translation>Unter Wayland lassen sich keine Fenster anderer Programme einbetten; das Video wird stattdessen mit OpenGL gezeichnet</translation>
    </message>
    <message>
        <source>SDL cannot draw into this program&apos;s window under Wayland; the video is drawn with OpenGL instead</source>
        <translation>SDL kann unter Wayland nicht in das Fenster dieses Programms zeichnen; das Video wird stattdessen mit OpenGL gezeichnet</translation>
    </message>
</context>
<context>
    <name>ScreenshotTarget</name>
    <message>
        <source>Screenshot failed: no file is playing</source>
        <translation>Bildschirmfoto fehlgeschlagen: Es wird keine Datei abgespielt</translation>
    </message>
    <message>
        <source>Screenshot failed: folder %1 does not exist</source>
        <translation>Bildschirmfoto fehlgeschlagen: Der Ordner %1 existiert nicht</translation>
    </message>
    <message>
        <source>Screenshot saved to %1</source>
        <translation>Bildschirmfoto gespeichert unter %1</translation>
    </message>
    <message>
        <source>Screenshot failed: no video</source>
        <translation>Bildschirmfoto fehlgeschlagen: kein Video</translation>
    </message>
    <message>
        <source>Screenshot failed: could not write %1</source>
        <translation>Bildschirmfoto fehlgeschlagen: %1 konnte nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>%1; it cannot be moved aside either, so the settings are not saved</source>
        <translation>%1; die Datei lässt sich auch nicht beiseitelegen, daher werden die Einstellungen nicht gespeichert</translation>
    </message>
    <message>
        <source>The settings are not saved. %1: the folder cannot be made</source>
        <translation>Die Einstellungen werden nicht gespeichert. %1: Der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The settings are not saved. %1</source>
        <translation>Die Einstellungen werden nicht gespeichert. %1</translation>
    </message>
</context>
<context>
    <name>TrackMenus</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>UrlDialog</name>
    <message>
        <source>Open video from Internet</source>
        <translation>Video aus dem Internet öffnen</translation>
    </message>
    <message>
        <source>URL to video file</source>
        <translation>URL der Videodatei</translation>
    </message>
    <message>
        <source>for example. .M3U8, .MP4, .MP3</source>
        <translation>zum Beispiel .M3U8, .MP4, .MP3</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>videotools::FileCopier</name>
    <message>
        <source>No file is playing</source>
        <translation>Es wird keine Datei abgespielt</translation>
    </message>
    <message>
        <source>Only local files can be saved</source>
        <translation>Nur lokale Dateien können gespeichert werden</translation>
    </message>
    <message>
        <source>No target file was given</source>
        <translation>Es wurde keine Zieldatei angegeben</translation>
    </message>
    <message>
        <source>%1 is the playing file itself</source>
        <translation>%1 ist die abgespielte Datei selbst</translation>
    </message>
    <message>
        <source>A copy is already running</source>
        <translation>Es läuft bereits eine Kopie</translation>
    </message>
    <message>
        <source>Could not save %1: %2; nothing was written there</source>
        <translation>%1 konnte nicht gespeichert werden: %2; dort wurde nichts geschrieben</translation>
    </message>
    <message>
        <source>Copy cancelled; nothing was written to %1</source>
        <translation>Kopieren abgebrochen; nach %1 wurde nichts geschrieben</translation>
    </message>
    <message>
        <source>Saved a copy to %1</source>
        <translation>Kopie gespeichert unter %1</translation>
    </message>
</context>
</TS>
