<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>DiscGeometry</name>
    <message>
        <source>Standard label (117 / 41 mm)</source>
        <translation>Standardetikett (117 / 41 mm)</translation>
    </message>
    <message>
        <source>Full-face label (117 / 18 mm)</source>
        <translation>Vollflächiges Etikett (117 / 18 mm)</translation>
    </message>
    <message>
        <source>Printable disc (116 / 20 mm)</source>
        <translation>Bedruckbare Disc (116 / 20 mm)</translation>
    </message>
    <message>
        <source>Printable disc, clear hub (116 / 38 mm)</source>
        <translation>Bedruckbare Disc, freie Mitte (116 / 38 mm)</translation>
    </message>
</context>
<context>
    <name>CommandTable</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save as &amp;template...</source>
        <translation>Als &amp;Vorlage speichern...</translation>
    </message>
    <message>
        <source>Printer &amp;Setup...</source>
        <translation>Drucker einrich&amp;ten...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>Seiten&amp;ansicht...</translation>
    </message>
    <message>
        <source>Printer &amp;Calibration...</source>
        <translation>Drucker&amp;kalibrierung...</translation>
    </message>
    <message>
        <source>P&amp;references...</source>
        <translation>E&amp;instellungen...</translation>
    </message>
    <message>
        <source>&amp;Metrics...</source>
        <translation>&amp;Maßeinheit...</translation>
    </message>
    <message>
        <source>&amp;Cm</source>
        <translation>&amp;Zentimeter</translation>
    </message>
    <message>
        <source>&amp;Inches</source>
        <translation>Z&amp;oll</translation>
    </message>
    <message>
        <source>&amp;Default styles...</source>
        <translation>&amp;Standardstile...</translation>
    </message>
    <message>
        <source>&amp;Reassociate file types</source>
        <translation>Dateitypen &amp;neu zuordnen</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Bring to &amp;Front</source>
        <translation>In den &amp;Vordergrund</translation>
    </message>
    <message>
        <source>Send to &amp;Back</source>
        <translation>In den Hinter&amp;grund</translation>
    </message>
    <message>
        <source>&amp;Align...</source>
        <translation>Ausrich&amp;ten...</translation>
    </message>
    <message>
        <source>&amp;Lock images and text</source>
        <translation>Bilder und Texte &amp;sperren</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Alles &amp;markieren</translation>
    </message>
    <message>
        <source>&amp;Select none</source>
        <translation>&amp;Nichts auswählen</translation>
    </message>
    <message>
        <source>Chec&amp;k cover...</source>
        <translation>Cover &amp;prüfen...</translation>
    </message>
    <message>
        <source>Use Mivora &amp;Wizard</source>
        <translation>Mivora-Ass&amp;istent verwenden</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation>&amp;Text</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>&amp;Bild</translation>
    </message>
    <message>
        <source>&amp;Align</source>
        <translation>&amp;Ausrichten</translation>
    </message>
    <message>
        <source>&amp;Horizontally</source>
        <translation>&amp;Waagerecht</translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation>&amp;Links</translation>
    </message>
    <message>
        <source>&amp;Center</source>
        <translation>&amp;Zentriert</translation>
    </message>
    <message>
        <source>&amp;Right</source>
        <translation>&amp;Rechts</translation>
    </message>
    <message>
        <source>&amp;Vertically</source>
        <translation>&amp;Senkrecht</translation>
    </message>
    <message>
        <source>&amp;Top</source>
        <translation>&amp;Oben</translation>
    </message>
    <message>
        <source>&amp;Middle</source>
        <translation>&amp;Mitte</translation>
    </message>
    <message>
        <source>&amp;Bottom</source>
        <translation>&amp;Unten</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Keyword Search...</source>
        <translation>&amp;Stichwortsuche...</translation>
    </message>
    <message>
        <source>&amp;About Mivora...</source>
        <translation>Ü&amp;ber Mivora...</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Insert text</source>
        <translation>Text einfügen</translation>
    </message>
    <message>
        <source>Insert a new image</source>
        <translation>Neues Bild einfügen</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select none</source>
        <translation>Nichts auswählen</translation>
    </message>
    <message>
        <source>Align to Left</source>
        <translation>Links ausrichten</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Zentrieren</translation>
    </message>
    <message>
        <source>Align to Right</source>
        <translation>Rechts ausrichten</translation>
    </message>
    <message>
        <source>Align to Top</source>
        <translation>Oben ausrichten</translation>
    </message>
    <message>
        <source>Align to Middle</source>
        <translation>Mittig ausrichten</translation>
    </message>
    <message>
        <source>Align to Bottom</source>
        <translation>Unten ausrichten</translation>
    </message>
    <message>
        <source>Create the cover using Mivora Wizard</source>
        <translation>Das Cover mit dem Mivora-Assistenten erstellen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>A&amp;nsicht</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Fit Cover</source>
        <translation>Cover &amp;einpassen</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>Shows the cover larger</source>
        <translation>Zeigt das Cover größer</translation>
    </message>
    <message>
        <source>Shows the cover smaller</source>
        <translation>Zeigt das Cover kleiner</translation>
    </message>
    <message>
        <source>Shows the whole cover in its panel</source>
        <translation>Zeigt das ganze Cover in seinem Feld</translation>
    </message>
    <message>
        <source>Shows the cover at its printed size</source>
        <translation>Zeigt das Cover in seiner Druckgröße</translation>
    </message>
    <message>
        <source>S&amp;nap to Guides</source>
        <translation>An &amp;Hilfslinien ausrichten</translation>
    </message>
    <message>
        <source>Snaps dragged elements to the cover&apos;s lines and the other elements (hold Alt to place freely)</source>
        <translation>Richtet gezogene Elemente an den Linien des Covers und den anderen Elementen aus (Alt gedrückt halten zum freien Platzieren)</translation>
    </message>
    <message>
        <source>CD &amp;label stock</source>
        <translation>CD-&amp;Etikettenformat</translation>
    </message>
    <message>
        <source>Show &amp;Grid</source>
        <translation>&amp;Raster anzeigen</translation>
    </message>
    <message>
        <source>&amp;Snap to Grid</source>
        <translation>Am Raster a&amp;usrichten</translation>
    </message>
    <message>
        <source>&amp;Grid spacing...</source>
        <translation>&amp;Rasterabstand...</translation>
    </message>
    <message>
        <source>Shows or hides the grid over the covers</source>
        <translation>Zeigt oder verbirgt das Raster über den Covern</translation>
    </message>
    <message>
        <source>Puts dragged elements on the grid (hold Alt to place freely)</source>
        <translation>Setzt gezogene Elemente auf das Raster (Alt gedrückt halten zum freien Platzieren)</translation>
    </message>
    <message>
        <source>Sets the distance between the grid&apos;s lines</source>
        <translation>Legt den Abstand der Rasterlinien fest</translation>
    </message>
    <message>
        <source>&amp;Rulers</source>
        <translation>&amp;Lineale</translation>
    </message>
    <message>
        <source>Shows or hides the rulers along the covers</source>
        <translation>Zeigt oder verbirgt die Lineale an den Covern</translation>
    </message>
</context>
<context>
    <name>FileTypes</name>
    <message>
        <source>Cannot create the folder of %1</source>
        <translation>Der Ordner von %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The program&apos;s path contains a control character; file types cannot be registered for it.</source>
        <translation>Der Pfad des Programms enthält ein Steuerzeichen; für ihn können keine Dateitypen eingetragen werden.</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Mivora Help</source>
        <translation>Mivora-Hilfe</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vor</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Search the manual</source>
        <translation>Das Handbuch durchsuchen</translation>
    </message>
    <message>
        <source>Words to find</source>
        <translation>Gesuchte Wörter</translation>
    </message>
    <message>
        <source>Pages found</source>
        <translation>Gefundene Seiten</translation>
    </message>
    <message>
        <source>Manual page</source>
        <translation>Handbuchseite</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
</context>
<context>
    <name>Mivora</name>
    <message>
        <source>Mivora could not complete its first start:
%1</source>
        <translation>Mivora konnte den ersten Start nicht abschließen:
%1</translation>
    </message>
</context>
<context>
    <name>TfrmAboutBox</name>
    <message>
        <source>About Mivora</source>
        <translation>Über Mivora</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Designs and prints the paper inserts of a CD jewel case.</source>
        <translation>Gestaltet und druckt die Papiereinleger einer CD-Hülle.</translation>
    </message>
</context>
<context>
    <name>TfrmMivora</name>
    <message>
        <source>Grid spacing</source>
        <translation>Rasterabstand</translation>
    </message>
    <message>
        <source>Distance between the grid&apos;s lines:</source>
        <translation>Abstand der Rasterlinien:</translation>
    </message>
    <message>
        <source> in</source>
        <translation> in</translation>
    </message>
    <message>
        <source> cm</source>
        <translation> cm</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>CD Front Cover</source>
        <translation>CD-Vorderseite</translation>
    </message>
    <message>
        <source>CD Inside Cover</source>
        <translation>CD-Innenseite</translation>
    </message>
    <message>
        <source>CD Back Cover</source>
        <translation>CD-Rückseite</translation>
    </message>
    <message>
        <source>CD Label</source>
        <translation>CD-Etikett</translation>
    </message>
    <message>
        <source>The file has changed, do you want to save it before closing?</source>
        <translation>Die Datei wurde geändert. Möchten Sie sie vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>X: %1  Y: %2</source>
        <translation>X: %1  Y: %2</translation>
    </message>
    <message>
        <source>Selection: %1, %2  %3 x %4</source>
        <translation>Auswahl: %1, %2  %3 x %4</translation>
    </message>
    <message>
        <source>Pointer position</source>
        <translation>Zeigerposition</translation>
    </message>
    <message>
        <source>Selection position and size</source>
        <translation>Position und Größe der Auswahl</translation>
    </message>
</context>
<context>
    <name>TfrmSplash</name>
    <message>
        <source>Welcome to Mivora</source>
        <translation>Willkommen bei Mivora</translation>
    </message>
    <message>
        <source>Mivora is a Linux program designed to help  you to create quickly and easily cd covers.</source>
        <translation>Mivora ist ein Linux-Programm, mit dem Sie schnell und einfach CD-Cover gestalten.</translation>
    </message>
</context>
</TS>
