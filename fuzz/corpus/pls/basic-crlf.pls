[playlist]
File1=a.mkv
Title1=A film
Length1=-1
File2=http://example.org/s
NumberOfEntries=2
Version=2
