
[Playlist]
File10=c.mkv
file2=b.mkv
Title10=Ten
File7=/srv/d.mkv
Title3=no file
File1=fd://3
nonsense line
File4 = ok.mkv 
File5=
; comment
X-Other=1
[other]
File6=e.mkv
