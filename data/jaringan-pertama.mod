Jaringan Pertama
zem-stories/jaringan-pertama
Jaringan Pertama - Simpul melawan Proyek Lentera (6 misi)
