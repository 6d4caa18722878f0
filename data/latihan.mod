Latihan
zem-stories/latihan
Latihan - belajar semua perintah langkah demi langkah
