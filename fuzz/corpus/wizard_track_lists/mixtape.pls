[playlist]
NumberOfEntries=3
File2=C:\Music\Second Song.mp3
Title2=Second Song
Length2=192
File1=first.ogg
Title1=First Song
Length1=65
File3=\\server\share\Third Song.flac
Length3=-1
Version=2
