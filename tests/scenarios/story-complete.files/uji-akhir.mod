Uji Akhir
zem-stories/uji-akhir
Uji Akhir - dua level, yang terakhir untuk diselesaikan
