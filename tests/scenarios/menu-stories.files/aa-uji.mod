Cerita Uji
zem-stories/jaringan-pertama
Cerita uji - satu level
