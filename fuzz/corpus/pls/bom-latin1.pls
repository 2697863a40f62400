[playlist]
File1=café.mkv
Title1=Café
File2=file:///srv/a%20b.mkv
