Jaringan Pertama
zem-stories/jaringan-pertama
Jaringan Pertama - latihan menyusup ke sebuah server kecil
