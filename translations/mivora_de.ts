<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AlignmentDialog</name>
    <message>
        <source>Alignment</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Waagerecht</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Senkrecht</translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>O&amp;K</source>
        <translation>O&amp;K</translation>
    </message>
</context>
<context>
    <name>AlignmentGeometry</name>
    <message>
        <source>&amp;No change</source>
        <translation>Kei&amp;ne Änderung</translation>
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
        <source>&amp;Left sides</source>
        <translation>&amp;Linke Kanten</translation>
    </message>
    <message>
        <source>&amp;Centers</source>
        <translation>&amp;Mitten</translation>
    </message>
    <message>
        <source>&amp;Right sides</source>
        <translation>&amp;Rechte Kanten</translation>
    </message>
    <message>
        <source>Center in the c&amp;over</source>
        <translation>Im Cover &amp;zentrieren</translation>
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
        <source>&amp;Tops</source>
        <translation>&amp;Obere Kanten</translation>
    </message>
    <message>
        <source>C&amp;enters</source>
        <translation>M&amp;itten</translation>
    </message>
    <message>
        <source>&amp;Bottoms</source>
        <translation>&amp;Untere Kanten</translation>
    </message>
    <message>
        <source>Center &amp;in the cover</source>
        <translation>Im Cover z&amp;entrieren</translation>
    </message>
    <message>
        <source>&amp;Space equally</source>
        <translation>&amp;Gleiche Abstände</translation>
    </message>
</context>
<context>
    <name>AudioTagModule</name>
    <message>
        <source>Mivora cannot read audio files: its tag module %1 is missing (looked in %2). Install Mivora again.</source>
        <translation>Mivora kann keine Audiodateien lesen: Sein Tag-Modul %1 fehlt (gesucht in %2). Installieren Sie Mivora erneut.</translation>
    </message>
    <message>
        <source>it was built for another version of Mivora</source>
        <translation>es wurde für eine andere Version von Mivora erstellt</translation>
    </message>
    <message>
        <source>it is no tag module of Mivora&apos;s</source>
        <translation>es ist kein Tag-Modul von Mivora</translation>
    </message>
    <message>
        <source>Mivora cannot read audio files: its tag module %1 cannot be loaded (%2). Install Mivora again.</source>
        <translation>Mivora kann keine Audiodateien lesen: Sein Tag-Modul %1 kann nicht geladen werden (%2). Installieren Sie Mivora erneut.</translation>
    </message>
</context>
<context>
    <name>BitmapReader</name>
    <message>
        <source>it is not a %1 picture, or a kind of %1 that cannot be read</source>
        <translation>sie ist kein %1-Bild oder eine Art von %1, die nicht gelesen werden kann</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>its %1 data is damaged or cut short</source>
        <translation>ihre %1-Daten sind beschädigt oder abgeschnitten</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be read as a %2 picture: %3.</source>
        <translation>Die Bilddatei %1 kann nicht als %2-Bild gelesen werden: %3.</translation>
    </message>
    <message>
        <source>its %1 chunk claims %2 bytes, more than the file holds</source>
        <translation>ihr %1-Block gibt %2 Bytes an, mehr als die Datei enthält</translation>
    </message>
    <message>
        <source>it now claims %1 x %2 pixels instead of %3 x %4 (the file has changed since it was loaded)</source>
        <translation>sie gibt jetzt %1 x %2 Pixel statt %3 x %4 an (die Datei wurde seit dem Laden geändert)</translation>
    </message>
</context>
<context>
    <name>BmpDecoder</name>
    <message>
        <source>it does not start with the bitmap mark &quot;BM&quot;</source>
        <translation>sie beginnt nicht mit der Bitmap-Kennung &quot;BM&quot;</translation>
    </message>
    <message>
        <source>it is only %1 bytes long, shorter than a bitmap header</source>
        <translation>sie ist nur %1 Bytes lang, kürzer als ein Bitmap-Kopf</translation>
    </message>
    <message>
        <source>its header has an unknown size of %1 bytes</source>
        <translation>ihr Kopf hat eine unbekannte Größe von %1 Bytes</translation>
    </message>
    <message>
        <source>its header is cut short</source>
        <translation>ihr Kopf ist abgeschnitten</translation>
    </message>
    <message>
        <source>it claims a size of %1 x %2 pixels</source>
        <translation>sie gibt eine Größe von %1 x %2 Pixeln an</translation>
    </message>
    <message>
        <source>it claims %1 colour planes instead of 1</source>
        <translation>sie gibt %1 Farbebenen statt 1 an</translation>
    </message>
    <message>
        <source>it is compressed with OS/2&apos;s Huffman 1D coding, which cannot be read</source>
        <translation>sie ist mit der Huffman-1D-Kodierung von OS/2 komprimiert, die nicht gelesen werden kann</translation>
    </message>
    <message>
        <source>it is compressed with OS/2&apos;s 24-bit run-length coding (RLE24), which cannot be read</source>
        <translation>sie ist mit der 24-Bit-Lauflängenkodierung von OS/2 (RLE24) komprimiert, die nicht gelesen werden kann</translation>
    </message>
    <message>
        <source>it holds a JPEG inside, which only printers read</source>
        <translation>sie enthält ein JPEG, das nur Drucker lesen</translation>
    </message>
    <message>
        <source>it holds a PNG inside, which only printers read</source>
        <translation>sie enthält ein PNG, das nur Drucker lesen</translation>
    </message>
    <message>
        <source>its compression method (%1) is unknown</source>
        <translation>ihr Komprimierungsverfahren (%1) ist unbekannt</translation>
    </message>
    <message>
        <source>it claims %1 bits per pixel, which no bitmap uses</source>
        <translation>sie gibt %1 Bit pro Pixel an, was keine Bitmap verwendet</translation>
    </message>
    <message>
        <source>it is run-length compressed for %1 bits per pixel but has %2</source>
        <translation>sie ist für %1 Bit pro Pixel lauflängenkomprimiert, hat aber %2</translation>
    </message>
    <message>
        <source>it is run-length compressed but stored top-down</source>
        <translation>sie ist lauflängenkomprimiert, aber von oben nach unten gespeichert</translation>
    </message>
    <message>
        <source>it has colour masks for %1 bits per pixel, where only 16 or 32 can have them</source>
        <translation>sie hat Farbmasken für %1 Bit pro Pixel, obwohl nur 16 oder 32 welche haben können</translation>
    </message>
    <message>
        <source>its colour masks are cut short</source>
        <translation>ihre Farbmasken sind abgeschnitten</translation>
    </message>
    <message>
        <source>its pixels would start at byte %1, outside the file of %2 bytes</source>
        <translation>ihre Pixel würden bei Byte %1 beginnen, außerhalb der Datei mit %2 Bytes</translation>
    </message>
    <message>
        <source>it is cut short: its pixels need %1 bytes, the file holds %2</source>
        <translation>sie ist abgeschnitten: ihre Pixel brauchen %1 Bytes, die Datei enthält %2</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be read as a BMP picture: %2.</source>
        <translation>Die Bilddatei %1 kann nicht als BMP-Bild gelesen werden: %2.</translation>
    </message>
    <message>
        <source>There is not enough memory to load the picture %1 (%2 x %3 pixels).</source>
        <translation>Es ist nicht genug Speicher vorhanden, um das Bild %1 (%2 x %3 Pixel) zu laden.</translation>
    </message>
    <message>
        <source>it is cut short, %1 of its %2 rows are missing (drawn grey)</source>
        <translation>sie ist abgeschnitten, %1 ihrer %2 Zeilen fehlen (grau gezeichnet)</translation>
    </message>
    <message>
        <source>some of its run-length data runs past the picture&apos;s edge (left out)</source>
        <translation>einige ihrer Lauflängendaten reichen über den Bildrand hinaus (weggelassen)</translation>
    </message>
    <message>
        <source>its run-length data ends before the picture&apos;s end mark (the rest is drawn in its first colour)</source>
        <translation>ihre Lauflängendaten enden vor der Endmarke des Bildes (der Rest wird in ihrer ersten Farbe gezeichnet)</translation>
    </message>
    <message>
        <source>some of its pixels name colours past its colour table of %1 (drawn black)</source>
        <translation>einige ihrer Pixel nennen Farben jenseits ihrer Farbtabelle mit %1 Einträgen (schwarz gezeichnet)</translation>
    </message>
    <message>
        <source>The picture file %1 is damaged: %2.</source>
        <translation>Die Bilddatei %1 ist beschädigt: %2.</translation>
    </message>
</context>
<context>
    <name>CommandGuard</name>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Speicher</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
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
    <message>
        <source>CD &amp;label stock</source>
        <translation>CD-&amp;Etikettenformat</translation>
    </message>
</context>
<context>
    <name>CoverCommandLine</name>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>in die Standardausgabe kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 ist nicht vorhanden</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>%1 is too large</source>
        <translation>%1 ist zu groß</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>CoverFile</name>
    <message>
        <source>a preset dictionary is needed</source>
        <translation>ein voreingestelltes Wörterbuch wird benötigt</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>nicht genügend Speicher</translation>
    </message>
    <message>
        <source>unexpected end of data</source>
        <translation>unerwartetes Ende der Daten</translation>
    </message>
    <message>
        <source>zlib error %1</source>
        <translation>zlib-Fehler %1</translation>
    </message>
    <message>
        <source>Cannot start the compression: out of memory.</source>
        <translation>Die Komprimierung kann nicht gestartet werden: nicht genügend Speicher.</translation>
    </message>
    <message>
        <source>Cannot compress the cover (zlib error %1).</source>
        <translation>Das Cover kann nicht komprimiert werden (zlib-Fehler %1).</translation>
    </message>
    <message>
        <source>the compressed data ends too early</source>
        <translation>die komprimierten Daten enden zu früh</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei ist nicht vorhanden</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>the file is too large</source>
        <translation>die Datei ist zu groß</translation>
    </message>
    <message>
        <source>%1 holds no cover.</source>
        <translation>%1 enthält kein Cover.</translation>
    </message>
    <message>
        <source>%1 is cut short: it holds %2 of the %3 bytes of a cover.</source>
        <translation>%1 ist abgeschnitten: die Datei enthält %2 der %3 Bytes eines Covers.</translation>
    </message>
    <message>
        <source>%1 is not a cover file (%2).</source>
        <translation>%1 ist keine Cover-Datei (%2).</translation>
    </message>
    <message>
        <source>Cannot read %1: %2.</source>
        <translation>%1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>the text</source>
        <translation>der Text</translation>
    </message>
    <message>
        <source>the font name</source>
        <translation>der Schriftname</translation>
    </message>
    <message>
        <source>the picture path</source>
        <translation>der Bildpfad</translation>
    </message>
    <message>
        <source>%1 %2 is longer than %3 characters</source>
        <translation>%1 %2 ist länger als %3 Zeichen</translation>
    </message>
    <message>
        <source>%1: its long texts, font names and picture paths take %2 MB, more than the %3 MB a cover file may hold; they are left out, and each keeps the shorter form the cover record holds.</source>
        <translation>%1: Die langen Texte, Schriftnamen und Bildpfade belegen %2 MB, mehr als die %3 MB, die eine Cover-Datei enthalten darf; sie werden weggelassen, und jeder behält die kürzere Form, die der Cover-Datensatz enthält.</translation>
    </message>
    <message>
        <source>%1: %2; %3 kept.</source>
        <translation>%1: %2; %3 erhalten.</translation>
    </message>
    <message>
        <source>only its beginning is</source>
        <translation>nur sein Anfang bleibt</translation>
    </message>
    <message>
        <source>only their beginnings are</source>
        <translation>nur ihre Anfänge bleiben</translation>
    </message>
    <message>
        <source>Cannot save %1: %2.</source>
        <translation>%1 kann nicht gespeichert werden: %2.</translation>
    </message>
</context>
<context>
    <name>CoverFiles</name>
    <message>
        <source>Mivora file (*.mvf);;All files (*)</source>
        <translation>Mivora-Datei (*.mvf);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Mivora file (*.mvf);;Mivora template (*.mvt);;All files (*)</source>
        <translation>Mivora-Datei (*.mvf);;Mivora-Vorlage (*.mvt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Mivora template (*.mvt);;All files (*)</source>
        <translation>Mivora-Vorlage (*.mvt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The file has changed, do you want to save it before closing?</source>
        <translation>Die Datei wurde geändert. Möchten Sie sie vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Reading the pictures...</source>
        <translation>Die Bilder werden gelesen...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Locate...</source>
        <translation>Suchen...</translation>
    </message>
    <message>
        <source>Locate the missing pictures</source>
        <translation>Die fehlenden Bilder suchen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Save as template</source>
        <translation>Als Vorlage speichern</translation>
    </message>
    <message>
        <source>%1 is missing; it was taken off the recent files.</source>
        <translation>%1 fehlt; die Datei wurde aus der Liste der zuletzt geöffneten Dateien entfernt.</translation>
    </message>
</context>
<context>
    <name>CoverJson</name>
    <message>
        <source>unknown field &quot;%1&quot;</source>
        <translation>unbekanntes Feld &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a whole number from %2 to %3</source>
        <translation>&quot;%1&quot; muss eine ganze Zahl von %2 bis %3 sein</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a 32-bit floating-point number or null</source>
        <translation>&quot;%1&quot; muss eine 32-Bit-Gleitkommazahl oder null sein</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be true or false</source>
        <translation>&quot;%1&quot; muss true oder false sein</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be a string</source>
        <translation>&quot;%1&quot; muss eine Zeichenkette sein</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is longer than %2 characters</source>
        <translation>&quot;%1&quot; ist länger als %2 Zeichen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be an array</source>
        <translation>&quot;%1&quot; muss ein Array sein</translation>
    </message>
    <message>
        <source>must be an object</source>
        <translation>muss ein Objekt sein</translation>
    </message>
    <message>
        <source>&quot;slot&quot; must be a slot number from 0 to %1</source>
        <translation>&quot;slot&quot; muss eine Platznummer von 0 bis %1 sein</translation>
    </message>
    <message>
        <source>slot %1 is given twice</source>
        <translation>Platz %1 ist doppelt angegeben</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is empty, and %2 is not stored</source>
        <translation>&quot;%1&quot; ist leer, und %2 wird nicht gespeichert</translation>
    </message>
    <message>
        <source>a label holds at most %1 texts</source>
        <translation>ein Etikett enthält höchstens %1 Texte</translation>
    </message>
    <message>
        <source>&quot;Ring&quot; must be &quot;straight&quot;, &quot;top&quot; or &quot;bottom&quot;</source>
        <translation>&quot;Ring&quot; muss &quot;straight&quot;, &quot;top&quot; oder &quot;bottom&quot; sein</translation>
    </message>
    <message>
        <source>a label holds at most %1 pictures</source>
        <translation>ein Etikett enthält höchstens %1 Bilder</translation>
    </message>
    <message>
        <source>the JSON must be an object</source>
        <translation>das JSON muss ein Objekt sein</translation>
    </message>
    <message>
        <source>a text slot without text</source>
        <translation>ein Textplatz ohne Text</translation>
    </message>
    <message>
        <source>an image slot without a file</source>
        <translation>ein Bildplatz ohne Datei</translation>
    </message>
</context>
<context>
    <name>CoverPrintOut</name>
    <message>
        <source>There is not enough memory to print the picture %1.</source>
        <translation>Es ist nicht genug Speicher vorhanden, um das Bild %1 zu drucken.</translation>
    </message>
    <message>
        <source>Unknown cover print kind %1.</source>
        <translation>Unbekannte Cover-Druckart %1.</translation>
    </message>
</context>
<context>
    <name>CoverRuler</name>
    <message>
        <source>Horizontal ruler</source>
        <translation>Waagerechtes Lineal</translation>
    </message>
    <message>
        <source>Vertical ruler</source>
        <translation>Senkrechtes Lineal</translation>
    </message>
</context>
<context>
    <name>CoverWizard</name>
    <message>
        <source>From a &amp;file (CUE sheet, playlist, audio file)...</source>
        <translation>Aus einer &amp;Datei (CUE-Datei, Wiedergabeliste, Audiodatei)...</translation>
    </message>
    <message>
        <source>From &amp;audio files...</source>
        <translation>Aus &amp;Audiodateien...</translation>
    </message>
    <message>
        <source>From a f&amp;older of audio files...</source>
        <translation>Aus einem &amp;Ordner mit Audiodateien...</translation>
    </message>
    <message>
        <source>Open a picture</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>The cover wizard is not available.</source>
        <translation>Der Cover-Assistent ist nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>DecoderMemory</name>
    <message>
        <source>The picture file %1 cannot be loaded: decoding its %2 x %3 pixels needs about %4 MB, more than the %5 MB one picture may use.</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden: Das Dekodieren ihrer %2 x %3 Pixel braucht etwa %4 MB, mehr als die %5 MB, die ein Bild belegen darf.</translation>
    </message>
</context>
<context>
    <name>DefaultStylesDialog</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>%1 is not a font size that can be drawn: give a size from %2 to %3 points.</source>
        <translation>%1 ist keine Schriftgröße, die gezeichnet werden kann: Geben Sie eine Größe von %2 bis %3 Punkt an.</translation>
    </message>
    <message>
        <source>Set the Default Styles options</source>
        <translation>Standardstile festlegen</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.
Möchten Sie die Datei ersetzen?</translation>
    </message>
</context>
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
    <name>DragSnapping</name>
    <message>
        <source>Grid</source>
        <translation>Raster</translation>
    </message>
</context>
<context>
    <name>ElementClipboard</name>
    <message>
        <source>The clipboard cannot be used.</source>
        <translation>Die Zwischenablage kann nicht verwendet werden.</translation>
    </message>
    <message>
        <source>%1 of the %2 selected elements could not be %3: the clipboard takes at most %4 elements, of them at most %5 pictures.%6</source>
        <translation>%1 der %2 ausgewählten Elemente konnten nicht %3 werden: Die Zwischenablage nimmt höchstens %4 Elemente auf, davon höchstens %5 Bilder.%6</translation>
    </message>
    <message>
        <source>cut</source>
        <translation>ausgeschnitten</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>kopiert</translation>
    </message>
    <message>
        <source> They stay on the cover.</source>
        <translation> Sie bleiben auf dem Cover.</translation>
    </message>
    <message>
        <source>The Image %1 could not be found!</source>
        <translation>Das Bild %1 wurde nicht gefunden!</translation>
    </message>
    <message>
        <source>%1 of the pasted elements found no free place: the covers hold at most %2 texts and %3 pictures.</source>
        <translation>%1 der eingefügten Elemente fanden keinen freien Platz: Die Cover fassen höchstens %2 Texte und %3 Bilder.</translation>
    </message>
    <message>
        <source>%1 of the pasted elements found no free place: the CD label holds at most %2 texts and %3 pictures.</source>
        <translation>%1 der eingefügten Elemente fanden keinen freien Platz: Das CD-Etikett fasst höchstens %2 Texte und %3 Bilder.</translation>
    </message>
</context>
<context>
    <name>ElementDrawing</name>
    <message>
        <source>Missing picture
</source>
        <translation>Fehlendes Bild
</translation>
    </message>
    <message>
        <source>Picture not shown
%1
%2</source>
        <translation>Bild nicht angezeigt
%1
%2</translation>
    </message>
</context>
<context>
    <name>ElementRecords</name>
    <message>
        <source>The picture file %1 cannot be loaded (%2).</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden (%2).</translation>
    </message>
    <message>
        <source>The Image %1 could not be found!</source>
        <translation>Das Bild %1 wurde nicht gefunden!</translation>
    </message>
    <message>
        <source>These images could not be found:
%1</source>
        <translation>Diese Bilder wurden nicht gefunden:
%1</translation>
    </message>
    <message>
        <source>An image cannot be shown:
%1</source>
        <translation>Ein Bild kann nicht angezeigt werden:
%1</translation>
    </message>
    <message>
        <source>These images cannot be shown:
%1</source>
        <translation>Diese Bilder können nicht angezeigt werden:
%1</translation>
    </message>
    <message>
        <source>It keeps its place and is saved with the cover.</source>
        <translation>Es behält seinen Platz und wird mit dem Cover gespeichert.</translation>
    </message>
    <message>
        <source>They keep their place and are saved with the cover.</source>
        <translation>Sie behalten ihren Platz und werden mit dem Cover gespeichert.</translation>
    </message>
</context>
<context>
    <name>EmfPlayer</name>
    <message>
        <source>its header is not valid.</source>
        <translation>ihr Kopf ist ungültig.</translation>
    </message>
    <message>
        <source>its frame is empty (%1 x %2 hundredths of a millimetre).</source>
        <translation>ihr Rahmen ist leer (%1 x %2 hundertstel Millimeter).</translation>
    </message>
</context>
<context>
    <name>EmfPlusPlayer</name>
    <message>
        <source>it nests more than %1 saved drawing states.</source>
        <translation>sie verschachtelt mehr als %1 gespeicherte Zeichenzustände.</translation>
    </message>
</context>
<context>
    <name>ExportCommandLine</name>
    <message>
        <source>%1 must be a number from %2 to %3, not &quot;%4&quot;</source>
        <translation>%1 muss eine Zahl von %2 bis %3 sein, nicht &quot;%4&quot;</translation>
    </message>
    <message>
        <source>%1 holds no covers</source>
        <translation>%1 enthält keine Cover</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>Warnung: </translation>
    </message>
    <message>
        <source>warning: a picture is left out of %1: </source>
        <translation>Warnung: ein Bild fehlt in %1: </translation>
    </message>
    <message>
        <source> needs a value</source>
        <translation> braucht einen Wert</translation>
    </message>
    <message>
        <source>unknown covers &quot;%1&quot;</source>
        <translation>unbekannte Cover &quot;%1&quot;</translation>
    </message>
    <message>
        <source>unknown paper &quot;%1&quot;</source>
        <translation>unbekanntes Papier &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--margins takes X or X,Y</source>
        <translation>--margins nimmt X oder X,Y</translation>
    </message>
    <message>
        <source>a margin</source>
        <translation>ein Rand</translation>
    </message>
    <message>
        <source>unknown unit &quot;%1&quot; (cm or in)</source>
        <translation>unbekannte Einheit &quot;%1&quot; (cm oder in)</translation>
    </message>
    <message>
        <source>the bleed</source>
        <translation>der Anschnitt</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>unbekannte Option &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the covers do not fit on %1 paper with these margins: %2 cm too wide, %3 cm too high</source>
        <translation>die Cover passen mit diesen Rändern nicht auf %1-Papier: %2 cm zu breit, %3 cm zu hoch</translation>
    </message>
    <message>
        <source>the CD label (%1 mm across) does not fit on %2 paper</source>
        <translation>das CD-Etikett (%1 mm Durchmesser) passt nicht auf %2-Papier</translation>
    </message>
    <message>
        <source>the PDF</source>
        <translation>dem PDF</translation>
    </message>
    <message>
        <source>unknown cover &quot;%1&quot;</source>
        <translation>unbekanntes Cover &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--cover is needed</source>
        <translation>--cover wird benötigt</translation>
    </message>
    <message>
        <source>the SVG</source>
        <translation>dem SVG</translation>
    </message>
    <message>
        <source>the PNG</source>
        <translation>dem PNG</translation>
    </message>
    <message>
        <source>cannot make the picture %1: %2</source>
        <translation>das Bild %1 kann nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source> needs a cover file and an output file</source>
        <translation> braucht eine Cover-Datei und eine Ausgabedatei</translation>
    </message>
    <message>
        <source>unknown export &quot;%1&quot;</source>
        <translation>unbekannter Export &quot;%1&quot;</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>nicht genügend Speicher</translation>
    </message>
    <message>
        <source>--check needs one cover file</source>
        <translation>--check braucht eine Cover-Datei</translation>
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
    <message>
        <source>Missing resource %1</source>
        <translation>Fehlende Ressource %1</translation>
    </message>
    <message>
        <source>The desktop entry has no Exec line</source>
        <translation>Der Desktop-Eintrag hat keine Exec-Zeile</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Die Daten für &apos;%1&apos; konnten nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>FitGeometry</name>
    <message>
        <source>Fill the %1, keep proportions</source>
        <translation>%1 füllen, Seitenverhältnis beibehalten</translation>
    </message>
    <message>
        <source>Inside the %1, keep proportions</source>
        <translation>In die %1 einpassen, Seitenverhältnis beibehalten</translation>
    </message>
    <message>
        <source>front cover</source>
        <translation>Vorderseite</translation>
    </message>
    <message>
        <source>inside cover</source>
        <translation>Innenseite</translation>
    </message>
    <message>
        <source>back cover</source>
        <translation>Rückseite</translation>
    </message>
    <message>
        <source>back cover with spines</source>
        <translation>Rückseite mit Rücken</translation>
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
    <name>ImagePage</name>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Fit the image to:</source>
        <translation>Bild einpassen in:</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>front cover</source>
        <translation>Vorderseite</translation>
    </message>
    <message>
        <source>inside cover</source>
        <translation>Innenseite</translation>
    </message>
    <message>
        <source>front &amp; inside cover</source>
        <translation>Vorder- und Innenseite</translation>
    </message>
    <message>
        <source>back cover</source>
        <translation>Rückseite</translation>
    </message>
    <message>
        <source>back cover with spines</source>
        <translation>Rückseite mit Rücken</translation>
    </message>
    <message>
        <source>Picture size:</source>
        <translation>Bildgröße:</translation>
    </message>
    <message>
        <source>Picture width:</source>
        <translation>Bildbreite:</translation>
    </message>
    <message>
        <source>Picture height:</source>
        <translation>Bildhöhe:</translation>
    </message>
    <message>
        <source>Back to the original size</source>
        <translation>Zurück zur Originalgröße</translation>
    </message>
    <message>
        <source>Reading the picture...</source>
        <translation>Das Bild wird gelesen...</translation>
    </message>
    <message>
        <source>There is no room for another picture: a cover set holds at most %1 pictures. Delete one to insert a new one.</source>
        <translation>Es ist kein Platz für ein weiteres Bild: Ein Cover-Satz enthält höchstens %1 Bilder. Löschen Sie eines, um ein neues einzufügen.</translation>
    </message>
    <message>
        <source>Open a picture</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the whole CD label</source>
        <translation>das ganze CD-Etikett</translation>
    </message>
    <message>
        <source>There is no room for another picture: the CD label holds at most %1 pictures. Delete one to insert a new one.</source>
        <translation>Es ist kein Platz für ein weiteres Bild: Das CD-Etikett fasst höchstens %1 Bilder. Löschen Sie eines, um ein neues einzufügen.</translation>
    </message>
</context>
<context>
    <name>JpegChildDecoder</name>
    <message>
        <source>decoding it needs more than %1 s of processor time, the limit for one picture</source>
        <translation>das Dekodieren braucht mehr als %1 s Prozessorzeit, die Grenze für ein Bild</translation>
    </message>
    <message>
        <source>decoding it needs more than %1 MB of memory, the limit for one picture</source>
        <translation>das Dekodieren braucht mehr als %1 MB Speicher, die Grenze für ein Bild</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be loaded: %2.</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden: %2.</translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation>es ist nicht genug Speicher vorhanden</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be loaded: there is not enough memory.</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden: Es ist nicht genug Speicher vorhanden.</translation>
    </message>
    <message>
        <source>its decoder could not be started</source>
        <translation>ihr Dekodierer konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>its decoder stopped (the picture may be damaged or too large)</source>
        <translation>ihr Dekodierer wurde beendet (das Bild ist vielleicht beschädigt oder zu groß)</translation>
    </message>
    <message>
        <source>decoding it took longer than %1 s</source>
        <translation>das Dekodieren dauerte länger als %1 s</translation>
    </message>
    <message>
        <source>its decoder gave a picture of %1 x %2 pixels instead of %3 x %4 (the file may have changed since it was loaded)</source>
        <translation>ihr Dekodierer lieferte ein Bild mit %1 x %2 Pixeln statt %3 x %4 (die Datei wurde vielleicht seit dem Laden geändert)</translation>
    </message>
    <message>
        <source>its decoder gave a size of %1 x %2 pixels</source>
        <translation>ihr Dekodierer lieferte eine Größe von %1 x %2 Pixeln</translation>
    </message>
</context>
<context>
    <name>JpegDecoder</name>
    <message>
        <source>it is a JPEG with %1 bits per colour sample (a medical or scientific kind of JPEG), and only JPEG pictures of 8 bits per sample can be read</source>
        <translation>sie ist ein JPEG mit %1 Bit pro Farbwert (eine medizinische oder wissenschaftliche Art von JPEG), und nur JPEG-Bilder mit 8 Bit pro Farbwert können gelesen werden</translation>
    </message>
    <message>
        <source>it is a lossless JPEG, a kind of JPEG that cannot be read</source>
        <translation>sie ist ein verlustfreies JPEG, eine Art von JPEG, die nicht gelesen werden kann</translation>
    </message>
    <message>
        <source>it is a hierarchical JPEG, a kind of JPEG that cannot be read</source>
        <translation>sie ist ein hierarchisches JPEG, eine Art von JPEG, die nicht gelesen werden kann</translation>
    </message>
    <message>
        <source>it is an arithmetic-coded JPEG, a kind of JPEG that cannot be read</source>
        <translation>sie ist ein arithmetisch kodiertes JPEG, eine Art von JPEG, die nicht gelesen werden kann</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be loaded: it has more than %2 scans, the limit for progressive JPEG pictures.</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden: Sie hat mehr als %2 Durchläufe, die Grenze für progressive JPEG-Bilder.</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be loaded: decoding it needs more than the limit of %2 MiB of memory.</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden: Das Dekodieren braucht mehr als die Grenze von %2 MiB Speicher.</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be loaded: %2.</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden: %2.</translation>
    </message>
    <message>
        <source>The picture file %1 is damaged (%2).</source>
        <translation>Die Bilddatei %1 ist beschädigt (%2).</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be read as a JPEG picture (%2).</source>
        <translation>Die Bilddatei %1 kann nicht als JPEG-Bild gelesen werden (%2).</translation>
    </message>
    <message>
        <source>The picture file %1 is damaged (%2): only part of it could be decoded, the rest is drawn grey.</source>
        <translation>Die Bilddatei %1 ist beschädigt (%2): Nur ein Teil konnte dekodiert werden, der Rest wird grau gezeichnet.</translation>
    </message>
    <message>
        <source>The picture file %1 has a small fault (%2) that does not show in the picture.</source>
        <translation>Die Bilddatei %1 hat einen kleinen Fehler (%2), der im Bild nicht zu sehen ist.</translation>
    </message>
    <message>
        <source>The picture file %1 is cut short (%2): the part missing is drawn grey.</source>
        <translation>Die Bilddatei %1 ist abgeschnitten (%2): Der fehlende Teil wird grau gezeichnet.</translation>
    </message>
    <message>
        <source>The picture file %1 is damaged (%2): the damaged part may be drawn grey or garbled.</source>
        <translation>Die Bilddatei %1 ist beschädigt (%2): Der beschädigte Teil wird möglicherweise grau oder verzerrt gezeichnet.</translation>
    </message>
    <message>
        <source>There is not enough memory to load the picture %1 (%2 x %3 pixels).</source>
        <translation>Es ist nicht genug Speicher vorhanden, um das Bild %1 (%2 x %3 Pixel) zu laden.</translation>
    </message>
</context>
<context>
    <name>JsonTree</name>
    <message>
        <source>unexpected text after the end</source>
        <translation>unerwarteter Text nach dem Ende</translation>
    </message>
    <message>
        <source>not valid JSON at offset %1: %2</source>
        <translation>kein gültiges JSON an Position %1: %2</translation>
    </message>
    <message>
        <source>unknown word</source>
        <translation>unbekanntes Wort</translation>
    </message>
    <message>
        <source>nested too deeply</source>
        <translation>zu tief verschachtelt</translation>
    </message>
    <message>
        <source>unexpected end</source>
        <translation>unerwartetes Ende</translation>
    </message>
    <message>
        <source>a value was expected</source>
        <translation>ein Wert wurde erwartet</translation>
    </message>
    <message>
        <source>a key was expected</source>
        <translation>ein Schlüssel wurde erwartet</translation>
    </message>
    <message>
        <source>a key is given twice</source>
        <translation>ein Schlüssel ist doppelt angegeben</translation>
    </message>
    <message>
        <source>&apos;:&apos; was expected</source>
        <translation>&apos;:&apos; wurde erwartet</translation>
    </message>
    <message>
        <source>&apos;,&apos; or &apos;}&apos; was expected</source>
        <translation>&apos;,&apos; oder &apos;}&apos; wurde erwartet</translation>
    </message>
    <message>
        <source>&apos;,&apos; or &apos;]&apos; was expected</source>
        <translation>&apos;,&apos; oder &apos;]&apos; wurde erwartet</translation>
    </message>
    <message>
        <source>bad \u escape</source>
        <translation>ungültige \u-Escape-Sequenz</translation>
    </message>
    <message>
        <source>invalid UTF-8 in a string</source>
        <translation>ungültiges UTF-8 in einer Zeichenkette</translation>
    </message>
    <message>
        <source>unterminated string</source>
        <translation>nicht abgeschlossene Zeichenkette</translation>
    </message>
    <message>
        <source>a control character in a string</source>
        <translation>ein Steuerzeichen in einer Zeichenkette</translation>
    </message>
    <message>
        <source>a lone surrogate</source>
        <translation>ein einzelnes Surrogat</translation>
    </message>
    <message>
        <source>bad escape</source>
        <translation>ungültige Escape-Sequenz</translation>
    </message>
    <message>
        <source>bad number</source>
        <translation>ungültige Zahl</translation>
    </message>
</context>
<context>
    <name>Metafile</name>
    <message>
        <source>The picture file %1 is damaged: %2</source>
        <translation>Die Bilddatei %1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be loaded: %2</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>its header is not valid.</source>
        <translation>ihr Kopf ist ungültig.</translation>
    </message>
    <message>
        <source>it is not a WMF or EMF metafile.</source>
        <translation>sie ist keine WMF- oder EMF-Metadatei.</translation>
    </message>
    <message>
        <source>its header is cut short.</source>
        <translation>ihr Kopf ist abgeschnitten.</translation>
    </message>
    <message>
        <source>there is not enough memory.</source>
        <translation>es ist nicht genug Speicher vorhanden.</translation>
    </message>
    <message>
        <source>its frame of %1 x %2 inches is too large.</source>
        <translation>ihr Rahmen von %1 x %2 Zoll ist zu groß.</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be drawn at %2 x %3 pixels.</source>
        <translation>Die Bilddatei %1 kann nicht mit %2 x %3 Pixeln gezeichnet werden.</translation>
    </message>
</context>
<context>
    <name>MetafilePlayer</name>
    <message>
        <source>the record at byte %1 has an impossible size.</source>
        <translation>der Datensatz bei Byte %1 hat eine unmögliche Größe.</translation>
    </message>
    <message>
        <source>it is cut short: the record at byte %1 runs past the end of the file.</source>
        <translation>sie ist abgeschnitten: Der Datensatz bei Byte %1 reicht über das Dateiende hinaus.</translation>
    </message>
    <message>
        <source>it is cut short: its header announces %1 bytes, the file has %2.</source>
        <translation>sie ist abgeschnitten: Ihr Kopf kündigt %1 Bytes an, die Datei hat %2.</translation>
    </message>
    <message>
        <source>it holds a bitmap of %1 x %2 pixels; the limit is %3 megapixels.</source>
        <translation>sie enthält eine Bitmap mit %1 x %2 Pixeln; die Grenze liegt bei %3 Megapixeln.</translation>
    </message>
    <message>
        <source>it has more than %1 records.</source>
        <translation>sie hat mehr als %1 Datensätze.</translation>
    </message>
    <message>
        <source>drawing it takes longer than %1 seconds.</source>
        <translation>das Zeichnen dauert länger als %1 Sekunden.</translation>
    </message>
    <message>
        <source>it has more points than the limit (%1 in one shape, %2 in all).</source>
        <translation>sie hat mehr Punkte als erlaubt (%1 in einer Form, %2 insgesamt).</translation>
    </message>
    <message>
        <source>its bitmaps hold more than %1 megapixels.</source>
        <translation>ihre Bitmaps enthalten mehr als %1 Megapixel.</translation>
    </message>
    <message>
        <source>drawing it needs more than %1 million pixel operations, the limit for a picture of %2 x %3 pixels.</source>
        <translation>das Zeichnen braucht mehr als %1 Millionen Pixeloperationen, die Grenze für ein Bild mit %2 x %3 Pixeln.</translation>
    </message>
    <message>
        <source>it nests more than %1 saved drawing states.</source>
        <translation>sie verschachtelt mehr als %1 gespeicherte Zeichenzustände.</translation>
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
    <name>Picture</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The picture file %1 is a %2 picture (the kind phones save), which cannot be read; save it as a JPEG picture first.</source>
        <translation>Die Bilddatei %1 ist ein %2-Bild (wie es Mobiltelefone speichern), das nicht gelesen werden kann; speichern Sie es zuerst als JPEG-Bild.</translation>
    </message>
    <message>
        <source>All (*.jpg *.jpeg *.bmp *.emf *.wmf%1)</source>
        <translation>Alle (*.jpg *.jpeg *.bmp *.emf *.wmf%1)</translation>
    </message>
    <message>
        <source>;;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)</source>
        <translation>;;JPEG-Bilddatei (*.jpg);;JPEG-Bilddatei (*.jpeg);;Bitmaps (*.bmp);;Erweiterte Metadateien (*.emf);;Metadateien (*.wmf)</translation>
    </message>
    <message>
        <source>;;Other pictures (%1)</source>
        <translation>;;Andere Bilder (%1)</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot open file %1: it is not a regular file (a folder, a device or a pipe).</source>
        <translation>Die Datei %1 kann nicht geöffnet werden: Sie ist keine reguläre Datei (ein Ordner, ein Gerät oder eine Pipe).</translation>
    </message>
    <message>
        <source>The picture file %1 is too large (%2 MiB); the limit is %3 MiB.</source>
        <translation>Die Bilddatei %1 ist zu groß (%2 MiB); die Grenze liegt bei %3 MiB.</translation>
    </message>
    <message>
        <source>The picture file %1 is damaged: it claims a size of %2 x %3 pixels.</source>
        <translation>Die Bilddatei %1 ist beschädigt: Sie gibt eine Größe von %2 x %3 Pixeln an.</translation>
    </message>
    <message>
        <source>The picture %1 is too large: %2 x %3 pixels (%4 megapixels); the limit is %5 megapixels.</source>
        <translation>Das Bild %1 ist zu groß: %2 x %3 Pixel (%4 Megapixel); die Grenze liegt bei %5 Megapixeln.</translation>
    </message>
    <message>
        <source>The picture %1 is too large to decode at %2 x %3 pixels (%4 MB); the limit for one picture is %5 MB.</source>
        <translation>Das Bild %1 ist zu groß, um es mit %2 x %3 Pixeln (%4 MB) zu dekodieren; die Grenze für ein Bild liegt bei %5 MB.</translation>
    </message>
</context>
<context>
    <name>PictureLoading</name>
    <message>
        <source>The picture file %1 cannot be loaded.</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden.</translation>
    </message>
</context>
<context>
    <name>PictureVerdict</name>
    <message>
        <source>There is not enough memory to draw the picture %1.</source>
        <translation>Es ist nicht genug Speicher vorhanden, um das Bild %1 zu zeichnen.</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be loaded (%2).</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden (%2).</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be loaded: it has more than %2 scans, the limit for progressive JPEG pictures.</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden: Sie hat mehr als %2 Durchläufe, die Grenze für progressive JPEG-Bilder.</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>PreferenceStore</name>
    <message>
        <source>Invalid data type for &apos;%1&apos;</source>
        <translation>Ungültiger Datentyp für &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Die Daten für &apos;%1&apos; konnten nicht gespeichert werden</translation>
    </message>
</context>
<context>
    <name>Preflight</name>
    <message>
        <source>inside cover</source>
        <translation>Innenseite</translation>
    </message>
    <message>
        <source>back cover</source>
        <translation>Rückseite</translation>
    </message>
    <message>
        <source>CD label</source>
        <translation>CD-Etikett</translation>
    </message>
    <message>
        <source>front cover</source>
        <translation>Vorderseite</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>%1 x %2 inches</source>
        <translation>%1 x %2 Zoll</translation>
    </message>
    <message>
        <source>%1 x %2 cm</source>
        <translation>%1 x %2 cm</translation>
    </message>
    <message>
        <source>the cut line</source>
        <translation>die Schnittlinie</translation>
    </message>
    <message>
        <source>the fold line</source>
        <translation>die Falzlinie</translation>
    </message>
    <message>
        <source>the left spine line</source>
        <translation>die linke Rückenlinie</translation>
    </message>
    <message>
        <source>the right spine line</source>
        <translation>die rechte Rückenlinie</translation>
    </message>
    <message>
        <source>%1 on the %2 crosses %3.</source>
        <translation>%1 auf der %2 überschreitet %3.</translation>
    </message>
    <message>
        <source>%1 lies off the %2, over the %3: it is cut away, as the screen shows.</source>
        <translation>%1 liegt außerhalb der %2, über der %3: Es wird abgeschnitten, wie der Bildschirm zeigt.</translation>
    </message>
    <message>
        <source>%1 lies outside every cover: it would be cut away.</source>
        <translation>%1 liegt außerhalb aller Cover: Es würde abgeschnitten.</translation>
    </message>
    <message>
        <source>the file is cut short, and the part missing prints grey</source>
        <translation>die Datei ist abgeschnitten, und der fehlende Teil wird grau gedruckt</translation>
    </message>
    <message>
        <source>not enough memory to read it</source>
        <translation>nicht genug Speicher, um sie zu lesen</translation>
    </message>
    <message>
        <source>Text </source>
        <translation>Text </translation>
    </message>
    <message>
        <source>crosses its outer edge and reaches into the hole</source>
        <translation>überschreitet seinen äußeren Rand und reicht in das Loch</translation>
    </message>
    <message>
        <source>crosses its outer edge</source>
        <translation>überschreitet seinen äußeren Rand</translation>
    </message>
    <message>
        <source>reaches into the hole</source>
        <translation>reicht in das Loch</translation>
    </message>
    <message>
        <source>%1 on the CD label %2: it is cut there.</source>
        <translation>%1 auf dem CD-Etikett %2: Es wird dort abgeschnitten.</translation>
    </message>
    <message>
        <source>%1 on the CD label uses the font &quot;%2&quot;, which is not installed: %3 prints in its place.</source>
        <translation>%1 auf dem CD-Etikett verwendet die Schrift &quot;%2&quot;, die nicht installiert ist: An ihrer Stelle wird %3 gedruckt.</translation>
    </message>
    <message>
        <source>Picture </source>
        <translation>Bild </translation>
    </message>
    <message>
        <source>%1 on the CD label cannot be found: %2 does not exist. It is left out of %3.</source>
        <translation>%1 auf dem CD-Etikett wurde nicht gefunden: %2 ist nicht vorhanden. Es fehlt in %3.</translation>
    </message>
    <message>
        <source>%1 on the CD label cannot be read%2 It is left out of %3.</source>
        <translation>%1 auf dem CD-Etikett kann nicht gelesen werden%2 Es fehlt in %3.</translation>
    </message>
    <message>
        <source>%1 on the CD label prints at %2 dpi, below %3 dpi: its %4 x %5 pixels are spread over %6.</source>
        <translation>%1 auf dem CD-Etikett wird mit %2 dpi gedruckt, unter %3 dpi: Seine %4 x %5 Pixel verteilen sich auf %6.</translation>
    </message>
    <message>
        <source>%1 on the %2 uses the font &quot;%3&quot;, which is not installed: %4 prints in its place.</source>
        <translation>%1 auf der %2 verwendet die Schrift &quot;%3&quot;, die nicht installiert ist: An ihrer Stelle wird %4 gedruckt.</translation>
    </message>
    <message>
        <source>%1 on the %2 cannot be found: %3 does not exist. It is left out of %4.</source>
        <translation>%1 auf der %2 wurde nicht gefunden: %3 ist nicht vorhanden. Es fehlt in %4.</translation>
    </message>
    <message>
        <source>%1 on the %2 cannot be read%3 It is left out of %4.</source>
        <translation>%1 auf der %2 kann nicht gelesen werden%3 Es fehlt in %4.</translation>
    </message>
    <message>
        <source>%1 on the %2 cannot be drawn: %3 It is left out of %4.</source>
        <translation>%1 auf der %2 kann nicht gezeichnet werden: %3 Es fehlt in %4.</translation>
    </message>
    <message>
        <source>%1 on the %2 is damaged: %3.</source>
        <translation>%1 auf der %2 ist beschädigt: %3.</translation>
    </message>
    <message>
        <source>%1 on the %2 prints at %3 dpi, below %4 dpi: its %5 x %6 pixels are spread over %7.</source>
        <translation>%1 auf der %2 wird mit %3 dpi gedruckt, unter %4 dpi: Seine %5 x %6 Pixel verteilen sich auf %7.</translation>
    </message>
    <message>
        <source>Text %1 on the %2 is %3hidden under the fitted picture %4 on screen, but prints above it.</source>
        <translation>Text %1 auf der %2 ist auf dem Bildschirm %3unter dem eingepassten Bild %4 verborgen, wird aber darüber gedruckt.</translation>
    </message>
    <message>
        <source>partly </source>
        <translation>teilweise </translation>
    </message>
</context>
<context>
    <name>PreflightDialog</name>
    <message>
        <source>Nothing found: the covers will print as they are laid out.</source>
        <translation>Nichts gefunden: Die Cover werden so gedruckt, wie sie angelegt sind.</translation>
    </message>
    <message>
        <source>One thing may not come out as it should:</source>
        <translation>Eine Sache wird vielleicht nicht wie gewünscht gedruckt:</translation>
    </message>
    <message>
        <source>%1 things may not come out as they should:</source>
        <translation>%1 Dinge werden vielleicht nicht wie gewünscht gedruckt:</translation>
    </message>
    <message>
        <source>Check cover</source>
        <translation>Cover prüfen</translation>
    </message>
    <message>
        <source>Print anyway</source>
        <translation>Trotzdem drucken</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>PrintDevice</name>
    <message>
        <source>There is not enough memory for a page of %1 x %2 pixels.</source>
        <translation>Es ist nicht genug Speicher für eine Seite mit %1 x %2 Pixeln vorhanden.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The printer %1 cannot start the print job.</source>
        <translation>Der Drucker %1 kann den Druckauftrag nicht beginnen.</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keiner)</translation>
    </message>
    <message>
        <source>The printer %1 refused a new page.</source>
        <translation>Der Drucker %1 hat eine neue Seite abgelehnt.</translation>
    </message>
    <message>
        <source>The printer %1 did not accept the print job.</source>
        <translation>Der Drucker %1 hat den Druckauftrag nicht angenommen.</translation>
    </message>
    <message>
        <source>The printer %1 reported an error; the job was not printed.</source>
        <translation>Der Drucker %1 hat einen Fehler gemeldet; der Auftrag wurde nicht gedruckt.</translation>
    </message>
    <message>
        <source>The PDF file %1 cannot be started.</source>
        <translation>Die PDF-Datei %1 kann nicht begonnen werden.</translation>
    </message>
    <message>
        <source>The PDF file %1 cannot take another page.</source>
        <translation>Die PDF-Datei %1 kann keine weitere Seite aufnehmen.</translation>
    </message>
    <message>
        <source>The picture file %1 changed while it was printed.</source>
        <translation>Die Bilddatei %1 wurde während des Druckens geändert.</translation>
    </message>
    <message>
        <source>The PDF file %1 cannot be written: %2</source>
        <translation>Die PDF-Datei %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The PDF output could not be completed (%1).</source>
        <translation>Die PDF-Ausgabe konnte nicht abgeschlossen werden (%1).</translation>
    </message>
    <message>
        <source>The PDF output could not be written: %1</source>
        <translation>Die PDF-Ausgabe konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>A picture file changed while it was printed.</source>
        <translation>Eine Bilddatei wurde während des Druckens geändert.</translation>
    </message>
    <message>
        <source>cannot start the drawing %1</source>
        <translation>die Zeichnung %1 kann nicht begonnen werden</translation>
    </message>
    <message>
        <source>an SVG drawing holds one cover</source>
        <translation>eine SVG-Zeichnung enthält ein Cover</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the drawing has no definitions</source>
        <translation>die Zeichnung hat keine Definitionen</translation>
    </message>
    <message>
        <source>a clipped part of the drawing cannot be found</source>
        <translation>ein beschnittener Teil der Zeichnung wurde nicht gefunden</translation>
    </message>
    <message>
        <source>the picture file %1 changed while it was drawn</source>
        <translation>die Bilddatei %1 wurde während des Zeichnens geändert</translation>
    </message>
</context>
<context>
    <name>PrintGeometry</name>
    <message>
        <source>Mivora file</source>
        <translation>Mivora-Datei</translation>
    </message>
</context>
<context>
    <name>PrintJobs</name>
    <message>
        <source>Checking the cover...</source>
        <translation>Das Cover wird geprüft...</translation>
    </message>
    <message>
        <source>Print to a PDF file</source>
        <translation>In eine PDF-Datei drucken</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>Printing the covers...</source>
        <translation>Die Cover werden gedruckt...</translation>
    </message>
    <message>
        <source>The covers were not printed. %1</source>
        <translation>Die Cover wurden nicht gedruckt. %1</translation>
    </message>
    <message>
        <source>The covers were not printed: there is not enough memory.</source>
        <translation>Die Cover wurden nicht gedruckt: Es ist nicht genug Speicher vorhanden.</translation>
    </message>
</context>
<context>
    <name>PrintPictures</name>
    <message>
        <source>There is not enough memory to print the picture %1.</source>
        <translation>Es ist nicht genug Speicher vorhanden, um das Bild %1 zu drucken.</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be loaded.</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden.</translation>
    </message>
</context>
<context>
    <name>PrintedFileNote</name>
    <message>
        <source>&amp;Open the PDF</source>
        <translation>PDF ö&amp;ffnen</translation>
    </message>
    <message>
        <source>No program of the desktop opens %1.</source>
        <translation>Kein Programm der Arbeitsumgebung öffnet %1.</translation>
    </message>
    <message>
        <source>Printed to %1</source>
        <translation>Gedruckt in %1</translation>
    </message>
    <message>
        <source>Open the PDF</source>
        <translation>PDF öffnen</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Wieder&amp;herstellen</translation>
    </message>
</context>
<context>
    <name>ReaderHeaders</name>
    <message>
        <source>The picture file %1 cannot be read as a %2 picture: %3.</source>
        <translation>Die Bilddatei %1 kann nicht als %2-Bild gelesen werden: %3.</translation>
    </message>
    <message>
        <source>its compressed data cannot be read</source>
        <translation>ihre komprimierten Daten können nicht gelesen werden</translation>
    </message>
    <message>
        <source>its compressed data is damaged or cut short</source>
        <translation>ihre komprimierten Daten sind beschädigt oder abgeschnitten</translation>
    </message>
    <message>
        <source>it starts with a &lt;%1&gt; element instead of &lt;svg&gt;</source>
        <translation>sie beginnt mit einem &lt;%1&gt;-Element statt mit &lt;svg&gt;</translation>
    </message>
    <message>
        <source>its &lt;svg&gt; element gives neither a width and height nor a viewBox, so its size is unknown</source>
        <translation>ihr &lt;svg&gt;-Element gibt weder Breite und Höhe noch eine viewBox an, daher ist ihre Größe unbekannt</translation>
    </message>
    <message>
        <source>its &lt;svg&gt; element does not start within its first %1 KiB</source>
        <translation>ihr &lt;svg&gt;-Element beginnt nicht innerhalb ihrer ersten %1 KiB</translation>
    </message>
    <message>
        <source>it is not an SVG document (line %1: %2)</source>
        <translation>sie ist kein SVG-Dokument (Zeile %1: %2)</translation>
    </message>
    <message>
        <source>it has no &lt;svg&gt; element</source>
        <translation>sie hat kein &lt;svg&gt;-Element</translation>
    </message>
    <message>
        <source>it does not start with the MNG signature</source>
        <translation>sie beginnt nicht mit der MNG-Signatur</translation>
    </message>
    <message>
        <source>its MHDR header is missing or cut short</source>
        <translation>ihr MHDR-Kopf fehlt oder ist abgeschnitten</translation>
    </message>
    <message>
        <source>it claims a size of %1 x %2 pixels</source>
        <translation>sie gibt eine Größe von %1 x %2 Pixeln an</translation>
    </message>
</context>
<context>
    <name>Recovery</name>
    <message>
        <source>A recovery file could not be read and was moved aside, so that it is not offered again:

%1</source>
        <translation>Eine Wiederherstellungsdatei konnte nicht gelesen werden und wurde beiseitegelegt, damit sie nicht erneut angeboten wird:

%1</translation>
    </message>
    <message>
        <source>%1 recovery files could not be read and were moved aside, so that they are not offered again:

%2</source>
        <translation>%1 Wiederherstellungsdateien konnten nicht gelesen werden und wurden beiseitegelegt, damit sie nicht erneut angeboten werden:

%2</translation>
    </message>
    <message>
        <source>Untitled (a new cover set)</source>
        <translation>Unbenannt (ein neuer Cover-Satz)</translation>
    </message>
    <message>
        <source>Mivora was not closed properly. A cover set with unsaved changes was recovered:

%1
Saved automatically on %2.

Do you want to open it?</source>
        <translation>Mivora wurde nicht ordnungsgemäß beendet. Ein Cover-Satz mit ungespeicherten Änderungen wurde wiederhergestellt:

%1
Automatisch gespeichert am %2.

Möchten Sie ihn öffnen?</translation>
    </message>
</context>
<context>
    <name>ResourceBitmap</name>
    <message>
        <source>Resource %1 not found</source>
        <translation>Ressource %1 nicht gefunden</translation>
    </message>
</context>
<context>
    <name>RowScaling</name>
    <message>
        <source>There is not enough memory for a picture of %1 x %2 pixels.</source>
        <translation>Es ist nicht genug Speicher für ein Bild mit %1 x %2 Pixeln vorhanden.</translation>
    </message>
    <message>
        <source>The picture file %1 is damaged: %2.</source>
        <translation>Die Bilddatei %1 ist beschädigt: %2.</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be loaded: there is not enough memory.</source>
        <translation>Die Bilddatei %1 kann nicht geladen werden: Es ist nicht genug Speicher vorhanden.</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be loaded row by row (it is interlaced).</source>
        <translation>Die Bilddatei %1 kann nicht zeilenweise geladen werden (sie ist interlaced).</translation>
    </message>
    <message>
        <source>its pixels cannot be read as colours</source>
        <translation>ihre Pixel können nicht als Farben gelesen werden</translation>
    </message>
    <message>
        <source>its colour table is cut short</source>
        <translation>ihre Farbtabelle ist abgeschnitten</translation>
    </message>
    <message>
        <source>its pixels are cut short</source>
        <translation>ihre Pixel sind abgeschnitten</translation>
    </message>
</context>
<context>
    <name>TCoverWizard</name>
    <message>
        <source>The cover wizard cannot run: the editing operations %1 are not connected.</source>
        <translation>Der Cover-Assistent kann nicht laufen: Die Bearbeitungsfunktionen %1 sind nicht verbunden.</translation>
    </message>
    <message>
        <source>Import the track list</source>
        <translation>Titelliste importieren</translation>
    </message>
    <message>
        <source>Import the tracks of audio files</source>
        <translation>Titel aus Audiodateien importieren</translation>
    </message>
    <message>
        <source>Import the tracks of a folder</source>
        <translation>Titel aus einem Ordner importieren</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; was not placed: %2</source>
        <translation>Das Bild &quot;%1&quot; wurde nicht platziert: %2</translation>
    </message>
    <message>
        <source>Mivora Wizard</source>
        <translation>Mivora-Assistent</translation>
    </message>
    <message>
        <source>The covers have no room left for these %1 texts or pictures, which were not placed:
%2</source>
        <translation>Auf den Covern ist kein Platz mehr für diese %1 Texte oder Bilder, die nicht platziert wurden:
%2</translation>
    </message>
</context>
<context>
    <name>TKeepingFontPicker</name>
    <message>
        <source>Not installed here: drawn with %1</source>
        <translation>Hier nicht installiert: gezeichnet mit %1</translation>
    </message>
</context>
<context>
    <name>TPicture</name>
    <message>
        <source>Unknown picture file extension (.%1)</source>
        <translation>Unbekannte Bilddateiendung (.%1)</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be shown (%2).</source>
        <translation>Die Bilddatei %1 kann nicht angezeigt werden (%2).</translation>
    </message>
    <message>
        <source>The picture file %1 cannot be shown.</source>
        <translation>Die Bilddatei %1 kann nicht angezeigt werden.</translation>
    </message>
</context>
<context>
    <name>TextPage</name>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Insert here the text</source>
        <translation>Geben Sie hier den Text ein</translation>
    </message>
    <message>
        <source>Select another font</source>
        <translation>Eine andere Schrift wählen</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Font Color</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Strikeout</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>Angle:</source>
        <translation>Winkel:</translation>
    </message>
    <message>
        <source>Background:</source>
        <translation>Hintergrund:</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Color of the text background</source>
        <translation>Farbe des Texthintergrunds</translation>
    </message>
    <message>
        <source>Follow the ring</source>
        <translation>Dem Ring folgen</translation>
    </message>
    <message>
        <source>Along the top</source>
        <translation>Oben entlang</translation>
    </message>
    <message>
        <source>Along the bottom</source>
        <translation>Unten entlang</translation>
    </message>
    <message>
        <source>Side of the ring</source>
        <translation>Seite des Rings</translation>
    </message>
    <message>
        <source>Radius:</source>
        <translation>Radius:</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Centred</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Start angle:</source>
        <translation>Startwinkel:</translation>
    </message>
    <message>
        <source>Start angle</source>
        <translation>Startwinkel</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>Stil:</translation>
    </message>
    <message>
        <source>The CD label already holds %1 texts, as many as it can keep. Delete a text to make room for a new one.</source>
        <translation>Das CD-Etikett enthält bereits %1 Texte, so viele, wie es aufnehmen kann. Löschen Sie einen Text, um Platz für einen neuen zu schaffen.</translation>
    </message>
    <message>
        <source>The covers already hold %1 texts, as many as a cover set can keep. Delete a text to make room for a new one.</source>
        <translation>Die Cover enthalten bereits %1 Texte, so viele, wie ein Cover-Satz aufnehmen kann. Löschen Sie einen Text, um Platz für einen neuen zu schaffen.</translation>
    </message>
</context>
<context>
    <name>TextPanelOps</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>%1 is not a font size that can be drawn: give a size from %2 to %3 points.</source>
        <translation>%1 ist keine Schriftgröße, die gezeichnet werden kann: Geben Sie eine Größe von %2 bis %3 Punkt an.</translation>
    </message>
</context>
<context>
    <name>TextTrackList</name>
    <message>
        <source>%1 holds more than %2 tracks.</source>
        <translation>%1 enthält mehr als %2 Titel.</translation>
    </message>
    <message>
        <source>%1 lists no tracks.</source>
        <translation>%1 führt keine Titel auf.</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 ist nicht vorhanden.</translation>
    </message>
    <message>
        <source>%1 is too large for a track list.</source>
        <translation>%1 ist zu groß für eine Titelliste.</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>;;Text files, one track a line (*.txt)</source>
        <translation>;;Textdateien, ein Titel pro Zeile (*.txt)</translation>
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
    <name>TfrmCalibration</name>
    <message>
        <source>Mivora calibration page</source>
        <translation>Mivora-Kalibrierungsseite</translation>
    </message>
    <message>
        <source>Mivora printer calibration</source>
        <translation>Mivora-Druckerkalibrierung</translation>
    </message>
    <message>
        <source>Measure from the paper&apos;s left and top edges to the centre of the target (it should be %1 mm each),</source>
        <translation>Messen Sie vom linken und oberen Papierrand bis zur Mitte des Zielkreuzes (es sollten jeweils %1 mm sein)</translation>
    </message>
    <message>
        <source>and the printed length of both rulers from their first to their last tick (it should be %1 mm each).</source>
        <translation>und die gedruckte Länge beider Lineale vom ersten bis zum letzten Strich (es sollten jeweils %1 mm sein).</translation>
    </message>
    <message>
        <source>Type the four lengths into the calibration window and save them for this printer.</source>
        <translation>Geben Sie die vier Längen im Kalibrierungsfenster ein und speichern Sie sie für diesen Drucker.</translation>
    </message>
    <message>
        <source>Printer calibration</source>
        <translation>Druckerkalibrierung</translation>
    </message>
    <message>
        <source>Print the &amp;calibration page</source>
        <translation>&amp;Kalibrierungsseite drucken</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Target from the &amp;left edge:</source>
        <translation>Ziel vom &amp;linken Rand:</translation>
    </message>
    <message>
        <source>Target from the &amp;top edge:</source>
        <translation>Ziel vom &amp;oberen Rand:</translation>
    </message>
    <message>
        <source>&amp;Horizontal ruler:</source>
        <translation>&amp;Waagerechtes Lineal:</translation>
    </message>
    <message>
        <source>&amp;Vertical ruler:</source>
        <translation>&amp;Senkrechtes Lineal:</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>S&amp;peichern</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>No printer is set up: PDF files need no calibration.</source>
        <translation>Es ist kein Drucker eingerichtet: PDF-Dateien brauchen keine Kalibrierung.</translation>
    </message>
    <message>
        <source>Printer: %1</source>
        <translation>Drucker: %1</translation>
    </message>
    <message>
        <source>Correction: shift %1 mm right, %2 mm down; scale %3 % across, %4 % down</source>
        <translation>Korrektur: %1 mm nach rechts, %2 mm nach unten verschieben; %3 % in der Breite, %4 % in der Höhe skalieren</translation>
    </message>
    <message>
        <source>The calibration page was not printed. %1</source>
        <translation>Die Kalibrierungsseite wurde nicht gedruckt. %1</translation>
    </message>
    <message>
        <source>These lengths would shift the page by more than %1 mm or scale it beyond %2 to %3 %; please measure again.</source>
        <translation>Diese Längen würden die Seite um mehr als %1 mm verschieben oder über %2 bis %3 % hinaus skalieren; bitte messen Sie erneut.</translation>
    </message>
</context>
<context>
    <name>TfrmDefaultStyles</name>
    <message>
        <source>Choose a style and then change  
its properties as you like:</source>
        <translation>Wählen Sie einen Stil und ändern Sie
dann seine Eigenschaften nach Wunsch:</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Font color</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Farbe:</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Strikeout</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>Stil:</translation>
    </message>
    <message>
        <source>Angle:</source>
        <translation>Winkel:</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Background color:</source>
        <translation>Hintergrundfarbe:</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>&amp;Reset default values</source>
        <translation>Standardwerte &amp;wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Set these values as default</source>
        <translation>Diese Werte als &amp;Standard festlegen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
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
    <name>TfrmPrinting</name>
    <message>
        <source>%1 cm</source>
        <translation>%1 cm</translation>
    </message>
    <message>
        <source>%1 inches</source>
        <translation>%1 Zoll</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Printing options</source>
        <translation>Druckoptionen</translation>
    </message>
    <message>
        <source>Horizontal margin:</source>
        <translation>Waagerechter Rand:</translation>
    </message>
    <message>
        <source>Print the front/inside and the back covers</source>
        <translation>Vorder-/Innenseite und Rückseite drucken</translation>
    </message>
    <message>
        <source>Print the front/inside cover</source>
        <translation>Vorder-/Innenseite drucken</translation>
    </message>
    <message>
        <source>Print the front cover</source>
        <translation>Vorderseite drucken</translation>
    </message>
    <message>
        <source>Print the inside cover</source>
        <translation>Innenseite drucken</translation>
    </message>
    <message>
        <source>Print the back cover</source>
        <translation>Rückseite drucken</translation>
    </message>
    <message>
        <source>CD label</source>
        <translation>CD-Etikett</translation>
    </message>
    <message>
        <source>Centre from the paper&apos;s corner:</source>
        <translation>Mitte von der Papierecke aus:</translation>
    </message>
    <message>
        <source>Across:</source>
        <translation>Rechts:</translation>
    </message>
    <message>
        <source>Down:</source>
        <translation>Unten:</translation>
    </message>
    <message>
        <source>page centre</source>
        <translation>Seitenmitte</translation>
    </message>
    <message>
        <source>Label centre across</source>
        <translation>Etikettmitte waagerecht</translation>
    </message>
    <message>
        <source>Label centre down</source>
        <translation>Etikettmitte senkrecht</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>Vertical margin:</source>
        <translation>Senkrechter Rand:</translation>
    </message>
    <message>
        <source>Copies:</source>
        <translation>Kopien:</translation>
    </message>
    <message>
        <source>Crop &amp;marks</source>
        <translation>&amp;Schnittmarken</translation>
    </message>
    <message>
        <source>&amp;Bleed:</source>
        <translation>A&amp;nschnitt:</translation>
    </message>
    <message>
        <source>Bleed</source>
        <translation>Anschnitt</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Einrichten</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>Sorry, but the selected margins are out of the printable area, minimum margins will be restored.</source>
        <translation>Die gewählten Ränder liegen leider außerhalb des druckbaren Bereichs; die kleinsten Ränder werden wiederhergestellt.</translation>
    </message>
    <message>
        <source>%1 beyond its right edge</source>
        <translation>%1 über den rechten Rand hinaus</translation>
    </message>
    <message>
        <source>%1 beyond its bottom edge</source>
        <translation>%1 über den unteren Rand hinaus</translation>
    </message>
    <message>
        <source>The chosen covers do not fit inside the printable area of the paper: they reach %1 and would be cut there.

Print them anyway?</source>
        <translation>Die gewählten Cover passen nicht in den druckbaren Bereich des Papiers: Sie reichen %1 und würden dort abgeschnitten.

Trotzdem drucken?</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>The print commands need the print settings.</source>
        <translation>Die Druckbefehle brauchen die Druckeinstellungen.</translation>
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
<context>
    <name>TrackImport</name>
    <message>
        <source>%1 lists more than %2 tracks.</source>
        <translation>%1 führt mehr als %2 Titel auf.</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 ist nicht vorhanden.</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>%1 is too large for a CUE sheet or playlist.</source>
        <translation>%1 ist zu groß für eine CUE-Datei oder Wiedergabeliste.</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is not an audio file, CUE sheet or playlist that Mivora knows.</source>
        <translation>%1 ist keine Audiodatei, CUE-Datei oder Wiedergabeliste, die Mivora kennt.</translation>
    </message>
    <message>
        <source>%1 is not an audio file that Mivora can read.</source>
        <translation>%1 ist keine Audiodatei, die Mivora lesen kann.</translation>
    </message>
    <message>
        <source>%1 is not a CUE sheet: it lists no tracks.</source>
        <translation>%1 ist keine CUE-Datei: Sie führt keine Titel auf.</translation>
    </message>
    <message>
        <source>%1 lists no audio tracks.</source>
        <translation>%1 führt keine Audiotitel auf.</translation>
    </message>
    <message>
        <source>%1 lists no tracks.</source>
        <translation>%1 führt keine Titel auf.</translation>
    </message>
    <message>
        <source>%1 is not a PLS playlist.</source>
        <translation>%1 ist keine PLS-Wiedergabeliste.</translation>
    </message>
    <message>
        <source>More than %1 audio files were chosen.</source>
        <translation>Es wurden mehr als %1 Audiodateien gewählt.</translation>
    </message>
    <message>
        <source>%1 holds no audio files.</source>
        <translation>%1 enthält keine Audiodateien.</translation>
    </message>
    <message>
        <source>%1 holds more than %2 audio files.</source>
        <translation>%1 enthält mehr als %2 Audiodateien.</translation>
    </message>
    <message>
        <source>No file was chosen to import tracks from.</source>
        <translation>Es wurde keine Datei gewählt, aus der Titel importiert werden.</translation>
    </message>
    <message>
        <source>Choose one CUE sheet, playlist or folder, or any number of audio files.</source>
        <translation>Wählen Sie eine CUE-Datei, eine Wiedergabeliste oder einen Ordner, oder beliebig viele Audiodateien.</translation>
    </message>
    <message>
        <source>Track lists (%1 %2);;CUE sheets (*.cue);;Playlists (*.m3u *.m3u8 *.pls);;Audio files (%2);;All files (*)</source>
        <translation>Titellisten (%1 %2);;CUE-Dateien (*.cue);;Wiedergabelisten (*.m3u *.m3u8 *.pls);;Audiodateien (%2);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>in die Standardausgabe kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Reading the tracks...</source>
        <translation>Die Titel werden gelesen...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Reading the tracks</source>
        <translation>Die Titel werden gelesen</translation>
    </message>
</context>
<context>
    <name>UndoStack</name>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Typing</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Change Image</source>
        <translation>Bild ändern</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Reihenfolge</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Bring to Front</source>
        <translation>In den Vordergrund</translation>
    </message>
    <message>
        <source>Send to Back</source>
        <translation>In den Hintergrund</translation>
    </message>
    <message>
        <source>Align</source>
        <translation>Ausrichten</translation>
    </message>
    <message>
        <source>Insert Text</source>
        <translation>Text einfügen</translation>
    </message>
    <message>
        <source>Insert Image</source>
        <translation>Bild einfügen</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Links ausrichten</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Zentrieren</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Rechts ausrichten</translation>
    </message>
    <message>
        <source>Align Top</source>
        <translation>Oben ausrichten</translation>
    </message>
    <message>
        <source>Align Middle</source>
        <translation>Mittig ausrichten</translation>
    </message>
    <message>
        <source>Align Bottom</source>
        <translation>Unten ausrichten</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Wiederherstellen: %1</translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>Assistent</translation>
    </message>
</context>
<context>
    <name>UnitSystem</name>
    <message>
        <source> in</source>
        <translation> Zoll</translation>
    </message>
    <message>
        <source> cm</source>
        <translation> cm</translation>
    </message>
</context>
<context>
    <name>ViewZoom</name>
    <message>
        <source>%1 in</source>
        <translation>%1 Zoll</translation>
    </message>
    <message>
        <source>%1 cm</source>
        <translation>%1 cm</translation>
    </message>
</context>
<context>
    <name>WizardPages</name>
    <message>
        <source>Mivora Wizard  (1/3)</source>
        <translation>Mivora-Assistent (1/3)</translation>
    </message>
    <message>
        <source>This wizard will help you to create a standard  CD Cover that then you&apos;ll be able to edit with the standard Mivora interface.</source>
        <translation>Dieser Assistent hilft Ihnen, ein Standard-CD-Cover zu erstellen, das Sie anschließend in der gewohnten Mivora-Oberfläche bearbeiten können.</translation>
    </message>
    <message>
        <source>CD Titles, Author and Tracks</source>
        <translation>CD-Titel, Interpret und Titelliste</translation>
    </message>
    <message>
        <source>Set font for the CD Title</source>
        <translation>Schrift für den CD-Titel festlegen</translation>
    </message>
    <message>
        <source>Set font for the CD Author</source>
        <translation>Schrift für den CD-Interpreten festlegen</translation>
    </message>
    <message>
        <source>Set font for the CD Tracks</source>
        <translation>Schrift für die CD-Titelliste festlegen</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importieren...</translation>
    </message>
    <message>
        <source>Fill the track list from a CUE sheet, a playlist or audio files</source>
        <translation>Die Titelliste aus einer CUE-Datei, einer Wiedergabeliste oder Audiodateien füllen</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummerieren</translation>
    </message>
    <message>
        <source>Number the imported tracks (&quot;01. Title&quot;)</source>
        <translation>Die importierten Titel nummerieren (&quot;01. Titel&quot;)</translation>
    </message>
    <message>
        <source>Lengths</source>
        <translation>Längen</translation>
    </message>
    <message>
        <source>Append the track lengths where they are known (&quot;3:45&quot;)</source>
        <translation>Die Titellängen anhängen, wo sie bekannt sind (&quot;3:45&quot;)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>Please insert here the CD title:</source>
        <translation>Bitte geben Sie hier den CD-Titel ein:</translation>
    </message>
    <message>
        <source>Please insert here the CD author:</source>
        <translation>Bitte geben Sie hier den CD-Interpreten ein:</translation>
    </message>
    <message>
        <source>Please insert here the CD tracks: (one for each line)</source>
        <translation>Bitte geben Sie hier die CD-Titel ein: (einen pro Zeile)</translation>
    </message>
    <message>
        <source>Mivora Wizard (2/3)</source>
        <translation>Mivora-Assistent (2/3)</translation>
    </message>
    <message>
        <source>CD spines and infos</source>
        <translation>CD-Rücken und Informationen</translation>
    </message>
    <message>
        <source>Set font for the left spine</source>
        <translation>Schrift für den linken Rücken festlegen</translation>
    </message>
    <message>
        <source>Set font for the right spine</source>
        <translation>Schrift für den rechten Rücken festlegen</translation>
    </message>
    <message>
        <source>Set font for the CD informations</source>
        <translation>Schrift für die CD-Informationen festlegen</translation>
    </message>
    <message>
        <source>Please insert here the text for the left spine:</source>
        <translation>Bitte geben Sie hier den Text für den linken Rücken ein:</translation>
    </message>
    <message>
        <source>Please insert here the text for the right spine:</source>
        <translation>Bitte geben Sie hier den Text für den rechten Rücken ein:</translation>
    </message>
    <message>
        <source>Please insert here the informations on the CD (copyright, year of release...):</source>
        <translation>Bitte geben Sie hier die Informationen zur CD ein (Copyright, Erscheinungsjahr...):</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Insert a background picture for:</source>
        <translation>Ein Hintergrundbild einfügen für:</translation>
    </message>
    <message>
        <source>the front cover</source>
        <translation>die Vorderseite</translation>
    </message>
    <message>
        <source>Insert an image on the front cover</source>
        <translation>Ein Bild auf der Vorderseite einfügen</translation>
    </message>
    <message>
        <source>the inside cover</source>
        <translation>die Innenseite</translation>
    </message>
    <message>
        <source>Insert an image on the inside cover</source>
        <translation>Ein Bild auf der Innenseite einfügen</translation>
    </message>
    <message>
        <source>the back cover</source>
        <translation>die Rückseite</translation>
    </message>
    <message>
        <source>Insert an image on the back cover</source>
        <translation>Ein Bild auf der Rückseite einfügen</translation>
    </message>
    <message>
        <source>&lt; &amp;Previous</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>Mivora Wizard (3/3)</source>
        <translation>Mivora-Assistent (3/3)</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Anordnung</translation>
    </message>
    <message>
        <source>Place the tracks titles on</source>
        <translation>Die Titelliste platzieren auf</translation>
    </message>
    <message>
        <source>Inside cover</source>
        <translation>Innenseite</translation>
    </message>
    <message>
        <source>Back cover</source>
        <translation>Rückseite</translation>
    </message>
    <message>
        <source>Place the CD informations on</source>
        <translation>Die CD-Informationen platzieren auf</translation>
    </message>
    <message>
        <source>Place the title and author on the CD label</source>
        <translation>Titel und Interpret auf das CD-Etikett setzen</translation>
    </message>
    <message>
        <source>We have finished, now you can adjust  the cover that you&apos;ve just created by clicking and dragging on the various elements.</source>
        <translation>Fertig! Jetzt können Sie das soeben erstellte Cover anpassen, indem Sie die einzelnen Elemente anklicken und ziehen.</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Fertigstellen</translation>
    </message>
</context>
<context>
    <name>WmfPlayer</name>
    <message>
        <source>it ends inside its header.</source>
        <translation>sie endet innerhalb ihres Kopfes.</translation>
    </message>
    <message>
        <source>its placeable header gives 0 units per inch.</source>
        <translation>ihr Placeable-Kopf gibt 0 Einheiten pro Zoll an.</translation>
    </message>
    <message>
        <source>its frame is empty (%1 x %2 units).</source>
        <translation>ihr Rahmen ist leer (%1 x %2 Einheiten).</translation>
    </message>
    <message>
        <source>its metafile header is not valid.</source>
        <translation>ihr Metadatei-Kopf ist ungültig.</translation>
    </message>
    <message>
        <source>it has no placeable header and sets no window extent%1, so its size is unknown.</source>
        <translation>sie hat keinen Placeable-Kopf und setzt keine Fenstergröße%1, daher ist ihre Größe unbekannt.</translation>
    </message>
    <message>
        <source> in its first %1 KiB</source>
        <translation> in ihren ersten %1 KiB</translation>
    </message>
</context>
</TS>
