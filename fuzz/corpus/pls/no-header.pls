File1=a.mkv
[playlist]
