Uji Alur
zem-stories/uji-alur
Uji Alur - dua level untuk menguji akhir level
