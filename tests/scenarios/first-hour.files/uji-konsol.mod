Uji Konsol
zem-stories/uji-konsol
Uji Konsol - jawaban perintah yang harus terlihat
